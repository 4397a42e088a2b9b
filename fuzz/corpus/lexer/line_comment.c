// line  
// a \
b
// end