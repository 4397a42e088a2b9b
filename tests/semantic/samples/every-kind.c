/* Every kind of name the semantic lexer colours that C has. */
#include <stddef.h>
#include <stdio.h>

/* Needs a true array, as nodes in main is, where it gives 3; for a pointer, sizeof would measure
   the pointer. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))
#define GREETING "hello"

#if defined(__STDC__) && 0
#error never compiled
#elif 1
#define SHOWN 1
#else
static int unused_branch;
#endif

/* Counting goes on from the given value, so RED is 0 and BLUE is 5. */
enum colour { RED, GREEN = 4, BLUE };

typedef struct node {
    int value;
    struct node *next;
} node_t;

union number {
    long integer;
    double real;
};

struct point { int x, y; };

static const struct point origin = { .x = 0, .y = 0 };
static int calls;

typedef int (*compare_fn)(const void *, const void *);

static int compare_nodes(const void *left, const void *right)
{
    const node_t *a = left;
    const node_t *b = right;
    ++calls;
    /* Gives 1, 0 or -1 from two comparisons; subtracting the values could overflow. */
    return (a->value > b->value) - (a->value < b->value);
}

static size_t length(const node_t *list)
{
    size_t count = 0;
    for (const node_t *at = list; at != NULL; at = at->next)
        ++count;
    return count;
}

int main(int argc, char *argv[])
{
    node_t nodes[3] = { { 3, NULL }, { 1, NULL }, { 2, NULL } };
    compare_fn compare = compare_nodes;
    union number n = { .integer = argc };
    enum colour shade = argc > 1 ? BLUE : RED;

    /* Stops one short of the end, so the last node keeps its NULL, which length needs to finish. */
    for (size_t i = 0; i + 1 < COUNT_OF(nodes); ++i)
        nodes[i].next = &nodes[i + 1];
    /* Compares 3 with 1, gets 1 and jumps, so the printf is passed over. */
    if (compare(&nodes[0], &nodes[1]) > 0)
        goto done;
    printf("%s %d %zu %d\n", GREETING, origin.x + SHOWN, length(nodes), (int)n.integer + shade);
done:
    return argv[0] == NULL ? calls : 0;
}
