/* A ring of bytes: one reader, one writer. */
#include <stddef.h>
#define RING_SIZE 256u

typedef struct {
    unsigned char data[RING_SIZE];
    size_t head, tail;  // head == tail: empty
} ring;

static int ring_put(ring *r, unsigned char c)
{
    size_t next = (r->head + 1) % RING_SIZE;
    if (next == r->tail)
        return -1;  /* full */
    r->data[r->head] = c;
    r->head = next;
    return 0;
}

const char *ring_name = "ring <bytes> & more";
const char separator = '\t';
