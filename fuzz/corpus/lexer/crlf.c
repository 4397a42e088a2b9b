a  
b
#define A \
  B
