#define A 1 \
	B
int	main(void)
{
	return	0;	
}
