#pragma once
// Copies of texts into fixed-size character fields, as the game's stored
// records keep them: never past the field, always terminated, and the bytes
// after the text zeroed, so a record written out whole holds nothing but its
// texts and zeros.  A text that does not fit is cut (never inside a UTF-8
// sequence) and the cut is logged.
//
// Any thread (no shared state).

#include <cstddef>

// Copies `source` (null reads as "") into the field of `capacity` bytes,
// which holds at most capacity - 1 characters and the terminating zero; the
// rest of the field is zeroed.  A longer text is cut and logged at level 3 as
// "<what>: text \"...\" is longer than N characters, truncated".  Returns
// whether the whole text fitted.  A zero capacity copies nothing.
bool copyTextBounded(char* destination, size_t capacity, const char* source, const char* what);

template <size_t N>
bool copyTextBounded(char (&destination)[N], const char* source, const char* what)
{
    return copyTextBounded(destination, N, source, what);
}

// Makes a field read from outside (a loaded record) a terminated text: the
// field's last byte becomes zero, and the bytes after the text's end are
// zeroed.  Returns whether the field already ended in zero.
bool terminateTextField(char* field, size_t capacity);

template <size_t N>
bool terminateTextField(char (&field)[N])
{
    return terminateTextField(field, N);
}
