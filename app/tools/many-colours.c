#include <stdio.h>
/* block 0: a comment */
static int counter_0 = 42; // trailing comment
const char* name_0 = "string 0";
char c_0 = 'x';
float f_0 = 3.14f + 0x1F;
int v_0[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_0(void) {
    if (counter_0 > 0) return printf("%d\n", counter_0);
    return 0;
}
#include <stdio.h>
/* block 1: a comment */
static int counter_1 = 42; // trailing comment
const char* name_1 = "string 1";
char c_1 = 'x';
float f_1 = 3.14f + 0x1F;
int v_1[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_1(void) {
    if (counter_1 > 0) return printf("%d\n", counter_1);
    return 0;
}
#include <stdio.h>
/* block 2: a comment */
static int counter_2 = 42; // trailing comment
const char* name_2 = "string 2";
char c_2 = 'x';
float f_2 = 3.14f + 0x1F;
int v_2[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_2(void) {
    if (counter_2 > 0) return printf("%d\n", counter_2);
    return 0;
}
#include <stdio.h>
/* block 3: a comment */
static int counter_3 = 42; // trailing comment
const char* name_3 = "string 3";
char c_3 = 'x';
float f_3 = 3.14f + 0x1F;
int v_3[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_3(void) {
    if (counter_3 > 0) return printf("%d\n", counter_3);
    return 0;
}
#include <stdio.h>
/* block 4: a comment */
static int counter_4 = 42; // trailing comment
const char* name_4 = "string 4";
char c_4 = 'x';
float f_4 = 3.14f + 0x1F;
int v_4[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_4(void) {
    if (counter_4 > 0) return printf("%d\n", counter_4);
    return 0;
}
#include <stdio.h>
/* block 5: a comment */
static int counter_5 = 42; // trailing comment
const char* name_5 = "string 5";
char c_5 = 'x';
float f_5 = 3.14f + 0x1F;
int v_5[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_5(void) {
    if (counter_5 > 0) return printf("%d\n", counter_5);
    return 0;
}
#include <stdio.h>
/* block 6: a comment */
static int counter_6 = 42; // trailing comment
const char* name_6 = "string 6";
char c_6 = 'x';
float f_6 = 3.14f + 0x1F;
int v_6[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_6(void) {
    if (counter_6 > 0) return printf("%d\n", counter_6);
    return 0;
}
#include <stdio.h>
/* block 7: a comment */
static int counter_7 = 42; // trailing comment
const char* name_7 = "string 7";
char c_7 = 'x';
float f_7 = 3.14f + 0x1F;
int v_7[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_7(void) {
    if (counter_7 > 0) return printf("%d\n", counter_7);
    return 0;
}
#include <stdio.h>
/* block 8: a comment */
static int counter_8 = 42; // trailing comment
const char* name_8 = "string 8";
char c_8 = 'x';
float f_8 = 3.14f + 0x1F;
int v_8[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_8(void) {
    if (counter_8 > 0) return printf("%d\n", counter_8);
    return 0;
}
#include <stdio.h>
/* block 9: a comment */
static int counter_9 = 42; // trailing comment
const char* name_9 = "string 9";
char c_9 = 'x';
float f_9 = 3.14f + 0x1F;
int v_9[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_9(void) {
    if (counter_9 > 0) return printf("%d\n", counter_9);
    return 0;
}
#include <stdio.h>
/* block 10: a comment */
static int counter_10 = 42; // trailing comment
const char* name_10 = "string 10";
char c_10 = 'x';
float f_10 = 3.14f + 0x1F;
int v_10[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_10(void) {
    if (counter_10 > 0) return printf("%d\n", counter_10);
    return 0;
}
#include <stdio.h>
/* block 11: a comment */
static int counter_11 = 42; // trailing comment
const char* name_11 = "string 11";
char c_11 = 'x';
float f_11 = 3.14f + 0x1F;
int v_11[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_11(void) {
    if (counter_11 > 0) return printf("%d\n", counter_11);
    return 0;
}
#include <stdio.h>
/* block 12: a comment */
static int counter_12 = 42; // trailing comment
const char* name_12 = "string 12";
char c_12 = 'x';
float f_12 = 3.14f + 0x1F;
int v_12[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_12(void) {
    if (counter_12 > 0) return printf("%d\n", counter_12);
    return 0;
}
#include <stdio.h>
/* block 13: a comment */
static int counter_13 = 42; // trailing comment
const char* name_13 = "string 13";
char c_13 = 'x';
float f_13 = 3.14f + 0x1F;
int v_13[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_13(void) {
    if (counter_13 > 0) return printf("%d\n", counter_13);
    return 0;
}
#include <stdio.h>
/* block 14: a comment */
static int counter_14 = 42; // trailing comment
const char* name_14 = "string 14";
char c_14 = 'x';
float f_14 = 3.14f + 0x1F;
int v_14[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_14(void) {
    if (counter_14 > 0) return printf("%d\n", counter_14);
    return 0;
}
#include <stdio.h>
/* block 15: a comment */
static int counter_15 = 42; // trailing comment
const char* name_15 = "string 15";
char c_15 = 'x';
float f_15 = 3.14f + 0x1F;
int v_15[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_15(void) {
    if (counter_15 > 0) return printf("%d\n", counter_15);
    return 0;
}
#include <stdio.h>
/* block 16: a comment */
static int counter_16 = 42; // trailing comment
const char* name_16 = "string 16";
char c_16 = 'x';
float f_16 = 3.14f + 0x1F;
int v_16[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_16(void) {
    if (counter_16 > 0) return printf("%d\n", counter_16);
    return 0;
}
#include <stdio.h>
/* block 17: a comment */
static int counter_17 = 42; // trailing comment
const char* name_17 = "string 17";
char c_17 = 'x';
float f_17 = 3.14f + 0x1F;
int v_17[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_17(void) {
    if (counter_17 > 0) return printf("%d\n", counter_17);
    return 0;
}
#include <stdio.h>
/* block 18: a comment */
static int counter_18 = 42; // trailing comment
const char* name_18 = "string 18";
char c_18 = 'x';
float f_18 = 3.14f + 0x1F;
int v_18[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_18(void) {
    if (counter_18 > 0) return printf("%d\n", counter_18);
    return 0;
}
#include <stdio.h>
/* block 19: a comment */
static int counter_19 = 42; // trailing comment
const char* name_19 = "string 19";
char c_19 = 'x';
float f_19 = 3.14f + 0x1F;
int v_19[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_19(void) {
    if (counter_19 > 0) return printf("%d\n", counter_19);
    return 0;
}
#include <stdio.h>
/* block 20: a comment */
static int counter_20 = 42; // trailing comment
const char* name_20 = "string 20";
char c_20 = 'x';
float f_20 = 3.14f + 0x1F;
int v_20[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_20(void) {
    if (counter_20 > 0) return printf("%d\n", counter_20);
    return 0;
}
#include <stdio.h>
/* block 21: a comment */
static int counter_21 = 42; // trailing comment
const char* name_21 = "string 21";
char c_21 = 'x';
float f_21 = 3.14f + 0x1F;
int v_21[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_21(void) {
    if (counter_21 > 0) return printf("%d\n", counter_21);
    return 0;
}
#include <stdio.h>
/* block 22: a comment */
static int counter_22 = 42; // trailing comment
const char* name_22 = "string 22";
char c_22 = 'x';
float f_22 = 3.14f + 0x1F;
int v_22[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_22(void) {
    if (counter_22 > 0) return printf("%d\n", counter_22);
    return 0;
}
#include <stdio.h>
/* block 23: a comment */
static int counter_23 = 42; // trailing comment
const char* name_23 = "string 23";
char c_23 = 'x';
float f_23 = 3.14f + 0x1F;
int v_23[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_23(void) {
    if (counter_23 > 0) return printf("%d\n", counter_23);
    return 0;
}
#include <stdio.h>
/* block 24: a comment */
static int counter_24 = 42; // trailing comment
const char* name_24 = "string 24";
char c_24 = 'x';
float f_24 = 3.14f + 0x1F;
int v_24[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_24(void) {
    if (counter_24 > 0) return printf("%d\n", counter_24);
    return 0;
}
#include <stdio.h>
/* block 25: a comment */
static int counter_25 = 42; // trailing comment
const char* name_25 = "string 25";
char c_25 = 'x';
float f_25 = 3.14f + 0x1F;
int v_25[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_25(void) {
    if (counter_25 > 0) return printf("%d\n", counter_25);
    return 0;
}
#include <stdio.h>
/* block 26: a comment */
static int counter_26 = 42; // trailing comment
const char* name_26 = "string 26";
char c_26 = 'x';
float f_26 = 3.14f + 0x1F;
int v_26[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_26(void) {
    if (counter_26 > 0) return printf("%d\n", counter_26);
    return 0;
}
#include <stdio.h>
/* block 27: a comment */
static int counter_27 = 42; // trailing comment
const char* name_27 = "string 27";
char c_27 = 'x';
float f_27 = 3.14f + 0x1F;
int v_27[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_27(void) {
    if (counter_27 > 0) return printf("%d\n", counter_27);
    return 0;
}
#include <stdio.h>
/* block 28: a comment */
static int counter_28 = 42; // trailing comment
const char* name_28 = "string 28";
char c_28 = 'x';
float f_28 = 3.14f + 0x1F;
int v_28[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_28(void) {
    if (counter_28 > 0) return printf("%d\n", counter_28);
    return 0;
}
#include <stdio.h>
/* block 29: a comment */
static int counter_29 = 42; // trailing comment
const char* name_29 = "string 29";
char c_29 = 'x';
float f_29 = 3.14f + 0x1F;
int v_29[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_29(void) {
    if (counter_29 > 0) return printf("%d\n", counter_29);
    return 0;
}
#include <stdio.h>
/* block 30: a comment */
static int counter_30 = 42; // trailing comment
const char* name_30 = "string 30";
char c_30 = 'x';
float f_30 = 3.14f + 0x1F;
int v_30[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_30(void) {
    if (counter_30 > 0) return printf("%d\n", counter_30);
    return 0;
}
#include <stdio.h>
/* block 31: a comment */
static int counter_31 = 42; // trailing comment
const char* name_31 = "string 31";
char c_31 = 'x';
float f_31 = 3.14f + 0x1F;
int v_31[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_31(void) {
    if (counter_31 > 0) return printf("%d\n", counter_31);
    return 0;
}
#include <stdio.h>
/* block 32: a comment */
static int counter_32 = 42; // trailing comment
const char* name_32 = "string 32";
char c_32 = 'x';
float f_32 = 3.14f + 0x1F;
int v_32[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_32(void) {
    if (counter_32 > 0) return printf("%d\n", counter_32);
    return 0;
}
#include <stdio.h>
/* block 33: a comment */
static int counter_33 = 42; // trailing comment
const char* name_33 = "string 33";
char c_33 = 'x';
float f_33 = 3.14f + 0x1F;
int v_33[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_33(void) {
    if (counter_33 > 0) return printf("%d\n", counter_33);
    return 0;
}
#include <stdio.h>
/* block 34: a comment */
static int counter_34 = 42; // trailing comment
const char* name_34 = "string 34";
char c_34 = 'x';
float f_34 = 3.14f + 0x1F;
int v_34[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_34(void) {
    if (counter_34 > 0) return printf("%d\n", counter_34);
    return 0;
}
#include <stdio.h>
/* block 35: a comment */
static int counter_35 = 42; // trailing comment
const char* name_35 = "string 35";
char c_35 = 'x';
float f_35 = 3.14f + 0x1F;
int v_35[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_35(void) {
    if (counter_35 > 0) return printf("%d\n", counter_35);
    return 0;
}
#include <stdio.h>
/* block 36: a comment */
static int counter_36 = 42; // trailing comment
const char* name_36 = "string 36";
char c_36 = 'x';
float f_36 = 3.14f + 0x1F;
int v_36[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_36(void) {
    if (counter_36 > 0) return printf("%d\n", counter_36);
    return 0;
}
#include <stdio.h>
/* block 37: a comment */
static int counter_37 = 42; // trailing comment
const char* name_37 = "string 37";
char c_37 = 'x';
float f_37 = 3.14f + 0x1F;
int v_37[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_37(void) {
    if (counter_37 > 0) return printf("%d\n", counter_37);
    return 0;
}
#include <stdio.h>
/* block 38: a comment */
static int counter_38 = 42; // trailing comment
const char* name_38 = "string 38";
char c_38 = 'x';
float f_38 = 3.14f + 0x1F;
int v_38[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_38(void) {
    if (counter_38 > 0) return printf("%d\n", counter_38);
    return 0;
}
#include <stdio.h>
/* block 39: a comment */
static int counter_39 = 42; // trailing comment
const char* name_39 = "string 39";
char c_39 = 'x';
float f_39 = 3.14f + 0x1F;
int v_39[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_39(void) {
    if (counter_39 > 0) return printf("%d\n", counter_39);
    return 0;
}
#include <stdio.h>
/* block 40: a comment */
static int counter_40 = 42; // trailing comment
const char* name_40 = "string 40";
char c_40 = 'x';
float f_40 = 3.14f + 0x1F;
int v_40[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_40(void) {
    if (counter_40 > 0) return printf("%d\n", counter_40);
    return 0;
}
#include <stdio.h>
/* block 41: a comment */
static int counter_41 = 42; // trailing comment
const char* name_41 = "string 41";
char c_41 = 'x';
float f_41 = 3.14f + 0x1F;
int v_41[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_41(void) {
    if (counter_41 > 0) return printf("%d\n", counter_41);
    return 0;
}
#include <stdio.h>
/* block 42: a comment */
static int counter_42 = 42; // trailing comment
const char* name_42 = "string 42";
char c_42 = 'x';
float f_42 = 3.14f + 0x1F;
int v_42[] = {1, 'a', 2, 'b', 3, "s"[0], 4}; /* mixed */
int main_42(void) {
    if (counter_42 > 0) return printf("%d\n", counter_42);
    return 0;
}
const char* last = "LAST_STRING";
