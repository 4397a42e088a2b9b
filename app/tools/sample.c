#include <stdio.h>

/* 인사말을 출력합니다 */
int main(void)
{
	const char* greeting = "Hello, <world> & 안녕하세요";
	for (int i = 0; i < 3; ++i)
		printf("%s %d\n", greeting, i);  // 세 번 출력
	return 0;
}
