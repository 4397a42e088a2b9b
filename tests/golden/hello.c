#include <stdio.h>
int main(void)
{
    /* say hi */
    return 0; // done
}
