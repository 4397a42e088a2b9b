/* Blanks, tabs and a mix of both at line ends. */
a  
b		
  c 	 
