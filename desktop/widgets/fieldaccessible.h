// What a screen reader gets from the spacing and angle fields.
#pragma once

// Makes the program's line edits answer screen readers through LineEditAccessible (fieldaccessible.cpp)
// in place of Qt's own interface, which in Qt 6.4 hangs on a request by word or sentence at the end
// of the text and gives the text attributes as an empty run, so that the line at the caret is read
// one character short. Safe to call more than once; call it before the first field is made.
void installFieldAccessibility();
