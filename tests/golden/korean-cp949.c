/* 한글 주석 (CP949) */
char *s = "안녕";
int 캚bc = 1; 가
