/* x  y */
/* a
  b **/ c
/* open  
  