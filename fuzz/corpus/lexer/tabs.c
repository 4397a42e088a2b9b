/* Tabs between words, at a line's end and before a directive. */
int	x;	
	#define T	1
