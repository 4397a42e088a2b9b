/* Tab stops: columns count characters, not bytes. */
int	x;		// one
long	yy;	// two
été	z;	// éé	|
日本	語;	/* 日 */
	x	=	1;  
