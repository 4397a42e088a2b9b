#define A \
  B
#define C \ 
  D
  #  if X
x # y
#if