/* A block comment
 * with stars ** and a closing **/
int a; // line comment with trailing blanks   
/*<b>not bold</b> & done*/ int b;
// a backslash does not continue a line comment \
int c;
/* tabs	inside		and    blanks */
/* never closed
int d;
