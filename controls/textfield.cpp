/*
 * A single-line text editor widget that keeps its own text, cursor and anchor and draws them with
 * a QTextLayout. Every change goes through replaceRange, which records an Edit on the undo stack,
 * merging runs of typing, backspace or delete, and applies it with applyEdit. Every cursor or
 * selection change ends in cursorWasMoved, which repaints, restarts the blink and sends
 * accessibility events. Only a window of text around the cursor is laid out: relayout rebuilds it
 * when layoutDirty_ is set or the cursor leaves the window, and updateScroll fixes hscroll_ in
 * that window's pixel measure at paint time. Key, mouse, drag, input method and focus events all
 * map onto these same edit and move calls.
 */
#include "controls/textfield.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>
#include <memory>

namespace {

// Text beyond this many characters on either side of the cursor is not laid out. Two thousand
// characters are well over ten widths of the widest field at any font size a user would choose.
constexpr int kWindowChars = 2048;

// An input method is told of this many characters either side of the cursor.
constexpr int kSurroundingChars = 512;

// Qt's line edit keeps the text off the frame by these margins.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Word movement stops at these as the platform's line edit does.
bool atWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'?':
    case u'!':
    case u'@':
    case u'#':
    case u'$':
    case u':':
    case u';':
    case u'-':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'=':
    case u'/':
    case u'+':
    case u'%':
    case u'&':
    case u'^':
    case u'*':
    case u'\'':
    case u'"':
    case u'`':
    case u'~':
    case u'|':
    case u'\\':
        // Only ASCII punctuation counts here; callers test whitespace separately with isSpace, so
        // letters, digits and all other characters form words.
        return true;
    default:
        return false;
    }
}

// The caption is looked up in the QLineEdit translation context, then a tab and the shortcut in
// the platform's notation, which QMenu shows as the shortcut column.
QString withShortcut(const char* caption, QKeySequence::StandardKey key)
{
    return QCoreApplication::translate("QLineEdit", caption) + QLatin1Char('\t') +
           QKeySequence(key).toString(QKeySequence::NativeText);
}

void setThemeIcon(QAction* action, const QString& name)
{
    // When the theme has no icon of that name, the action keeps no icon rather than an empty one.
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) {
        action->setIcon(icon);
    }
}

} // namespace

TextField::TextField(QWidget* parent) : QWidget(parent)
{
    // StrongFocus takes the focus from both Tab and a click, and WA_InputMethodEnabled is what
    // lets inputMethodEvent and inputMethodQuery reach the field.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    // Wide but of fixed height, with the LineEdit control type so that layouts space it as they
    // would a line edit.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    installAccessibility();
}

TextField::~TextField() = default;

// ---- Text, cursor and selection ---------------------------------------------------------------

void TextField::setText(const QString& text)
{
    // The old text is kept so that textWasChanged can report one replacement covering all of it.
    const QString before = text_;
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    preedit_.clear();
    text_ = text;
    // The cursor goes to the end with no selection, and the history is cleared, so undo can never
    // bring back text from before a setText.
    cursor_ = anchor_ = static_cast<int>(text_.size());
    undo_.clear();
    redo_.clear();
    // textChanged fires only for different content, but cursorWasMoved still runs: setting "abc"
    // again while the cursor is at 1 moves it to 3.
    if (before != text_) {
        textWasChanged(before);
    }
    cursorWasMoved(oldCursor, oldAnchor);
}

QString TextField::selectedText() const
{
    if (!hasSelectedText()) {
        return {};
    }
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TextField::setCursorPosition(int position)
{
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    // Out-of-range positions are clamped: -3 becomes 0, and 99 on a five-character text becomes 5.
    cursor_ = anchor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    cursorWasMoved(oldCursor, oldAnchor);
}

void TextField::setSelection(int start, int length)
{
    const int size = static_cast<int>(text_.size());
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    // The anchor sits at start and the cursor at start + length, so a negative length selects
    // backwards: setSelection(5, -2) gives anchor 5 and cursor 3.
    start = std::clamp(start, 0, size);
    anchor_ = start;
    cursor_ = std::clamp(start + length, 0, size);
    cursorWasMoved(oldCursor, oldAnchor);
}

void TextField::deselect()
{
    const int oldAnchor = anchor_;
    anchor_ = cursor_;
    // The cursor itself stays put, so it is passed as its own old value; only a selection event
    // can follow, never a caret event.
    cursorWasMoved(cursor_, oldAnchor);
}

void TextField::selectAll()
{
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    // Said again even when all was selected already: "entire document selected".
    cursorWasMoved(oldCursor, oldAnchor, true);
}

void TextField::insert(const QString& text)
{
    replaceSelection(text);
}

void TextField::clear()
{
    // Clearing goes through replaceSelection, so unlike setText it is a step that undo can take
    // back.
    selectAll();
    replaceSelection(QString());
}

void TextField::moveCursor(int position, bool mark)
{
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    // With mark set, the anchor stays where it was and the selection stretches to the new cursor,
    // as Shift+arrow and mouse dragging need.
    if (!mark) {
        anchor_ = cursor_;
    }
    cursorWasMoved(oldCursor, oldAnchor);
}

// ---- Editing and undo ---------------------------------------------------------------------------

void TextField::replaceSelection(const QString& inserted, EditKind kind)
{
    // The selected range runs from the smaller to the larger of anchor and cursor, whichever way
    // it was made.
    replaceRange(std::min(anchor_, cursor_), std::max(anchor_, cursor_), inserted, kind);
}

void TextField::replaceRange(int from, int to, const QString& inserted, EditKind kind)
{
    // Nothing is recorded when the edit neither removes nor inserts, so no empty steps reach the
    // undo stack.
    if (from == to && inserted.isEmpty()) {
        return;
    }
    // An edit keeps both strings and the cursor and anchor on both sides, so applyEdit can run it
    // forward or back. For "hello" with 1..3 selected and "XY" typed: position 1, removed "el",
    // inserted "XY", cursor and anchor after it at 3.
    Edit edit;
    edit.position = from;
    edit.removed = text_.mid(from, to - from);
    edit.inserted = inserted;
    edit.cursorBefore = cursor_;
    edit.anchorBefore = anchor_;
    edit.cursorAfter = edit.anchorAfter = from + static_cast<int>(inserted.size());
    edit.kind = kind;
    // Any fresh edit drops the redo history, so redo only follows undo directly.
    redo_.clear();
    if (!mergeWithLast(edit)) {
        undo_.push_back(edit);
    }
    applyEdit(edit, true);
}

bool TextField::mergeWithLast(const Edit& edit)
{
    // Edits of kind Other, such as pastes and drops, always stand as their own step.
    if (undo_.empty() || edit.kind == EditKind::Other) {
        return false;
    }
    Edit& last = undo_.back();
    // Only a run the cursor has not left since: a move or a new selection starts a new step.
    if (last.kind != edit.kind || last.cursorAfter != edit.cursorBefore || last.anchorAfter != edit.anchorBefore) {
        return false;
    }
    switch (edit.kind) {
    case EditKind::Typing:
        // Typing merges only pure insertions that continue where the last one ended: after "ab"
        // inserted at 4, the next key must insert at 6. Typing over a selection removes text and
        // so starts a new step.
        if (!edit.removed.isEmpty() || last.position + last.inserted.size() != edit.position) {
            return false;
        }
        last.inserted += edit.inserted;
        break;
    case EditKind::Backspace:
        // Backspace merges pure removals that end where the last removal began. Last at 5 removed
        // "c", new at 4 removed "b": 4 + 1 == 5, so the step becomes "bc" at position 4.
        if (!last.inserted.isEmpty() || edit.position + edit.removed.size() != last.position) {
            return false;
        }
        last.removed.prepend(edit.removed);
        last.position = edit.position;
        break;
    case EditKind::Delete:
        // A forward delete leaves the cursor in place, so each further removal starts at the same
        // position and its text is appended.
        if (!last.inserted.isEmpty() || edit.position != last.position) {
            return false;
        }
        last.removed += edit.removed;
        break;
    case EditKind::Other:
        return false;
    }
    // The merged step takes the newest after-state, so undo returns to the state before the first
    // key of the run and redo to after the last.
    last.cursorAfter = edit.cursorAfter;
    last.anchorAfter = edit.anchorAfter;
    return true;
}

void TextField::applyEdit(const Edit& edit, bool forward)
{
    const int oldCursor = cursor_;
    const int oldAnchor = anchor_;
    // Forward replaces removed with inserted; backward swaps them. Undoing the "XY" example puts
    // "el" back in place of the two characters at 1.
    const QString& out = forward ? edit.removed : edit.inserted;
    const QString& in = forward ? edit.inserted : edit.removed;
    text_.replace(edit.position, out.size(), in);
    cursor_ = forward ? edit.cursorAfter : edit.cursorBefore;
    anchor_ = forward ? edit.anchorAfter : edit.anchorBefore;

    // Screen readers get a replacement, an insertion or a removal event, picked by which side of
    // the edit is empty.
    if (QAccessible::isActive()) {
        if (!out.isEmpty() && !in.isEmpty()) {
            QAccessibleTextUpdateEvent event(this, edit.position, out, in);
            QAccessible::updateAccessibility(&event);
        } else if (!in.isEmpty()) {
            QAccessibleTextInsertEvent event(this, edit.position, in);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(this, edit.position, out);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Compared by the edit alone: a copy of the whole text for the comparison would cost as much as
    // the edit itself in a long text.
    if (out != in) {
        // Replacing "a" with "a" changes nothing, so no relayout and no textChanged follow, though
        // the cursor may still move.
        layoutDirty_ = true;
        update();
        emit textChanged(text_);
    }
    // Cursor and selection are reported after the text, so an accessibility client sees the caret
    // in the new text.
    cursorWasMoved(oldCursor, oldAnchor);
}

void TextField::undo()
{
    if (undo_.empty()) {
        return;
    }
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    // The step is applied backwards before it moves to the redo stack, restoring the cursor and
    // anchor it started from.
    applyEdit(edit, false);
    redo_.push_back(std::move(edit));
}

void TextField::redo()
{
    if (redo_.empty()) {
        return;
    }
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    applyEdit(edit, true);
    edit.kind = EditKind::Other; // a redone step stands alone
    undo_.push_back(std::move(edit));
}

void TextField::removeSelectionOrPrevious()
{
    if (hasSelectedText()) {
        replaceSelection(QString());
    } else if (cursor_ > 0) {
        // The range starts at previousCharacter, so a surrogate pair or a letter with its
        // combining marks goes as one.
        replaceRange(previousCharacter(cursor_), cursor_, QString(), EditKind::Backspace);
    }
}

void TextField::removeSelectionOrNext()
{
    if (hasSelectedText()) {
        replaceSelection(QString());
    } else if (cursor_ < text_.size()) {
        // Likewise nextCharacter sets the end, so a forward delete removes a whole character with
        // its marks.
        replaceRange(cursor_, nextCharacter(cursor_), QString(), EditKind::Delete);
    }
}

// Used by setText: one update event from position 0 reports the whole old text replaced by the
// whole new one.
void TextField::textWasChanged(const QString& before)
{
    layoutDirty_ = true;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, text_);
        QAccessible::updateAccessibility(&event);
    }
    update();
    emit textChanged(text_);
}

void TextField::cursorWasMoved(int oldCursor, int oldAnchor, bool announceSelection)
{
    const bool moved = oldCursor != cursor_;
    // The selection counts as moved when the anchor changed, or when the cursor moved while a
    // selection exists now or did before. Extending from anchor 2, cursor 4 to cursor 5 leaves the
    // anchor alone but still sends a selection event.
    const bool selectionMoved = oldAnchor != anchor_ || (moved && (hasSelectedText() || oldCursor != oldAnchor));
    if (!moved && !selectionMoved && !announceSelection) {
        return;
    }
    update();
    restartBlinking();
    if (QAccessible::isActive()) {
        // A caret event for a field that has not moved its cursor would make a screen reader take
        // it for the focus before the focus event comes, and leave the field's name unspoken.
        if (selectionMoved || announceSelection) {
            // Without a selection, start and end both sit at the cursor, which reports an empty
            // selection there.
            QAccessibleTextSelectionEvent event(this, hasSelectedText() ? selectionStart() : cursor_,
                                                hasSelectedText() ? selectionEnd() : cursor_);
            event.setCursorPosition(cursor_);
            QAccessible::updateAccessibility(&event);
        }
        if (moved) {
            QAccessibleTextCursorEvent event(this, cursor_);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Tells the input method of the new cursor rectangle, so candidate windows follow the cursor.
    updateMicroFocus();
}

// ---- Characters and words -----------------------------------------------------------------------

int TextField::nextCharacter(int position) const
{
    const int size = static_cast<int>(text_.size());
    // At or past the end the position stays at the end.
    if (position >= size) {
        return size;
    }
    ++position;
    if (position < size && text_.at(position - 1).isHighSurrogate() && text_.at(position).isLowSurrogate()) {
        ++position;
    }
    // Combining marks belong to the character before them.
    while (position < size && text_.at(position).isMark()) {
        ++position;
    }
    return position;
}

int TextField::previousCharacter(int position) const
{
    if (position <= 0) {
        return 0;
    }
    // Marks are skipped back, but never down to index 0, so at least one base character is stepped
    // over. For "e" plus U+0301 at position 2: the mark brings it to 1, then the step to 0.
    while (position > 1 && text_.at(position - 1).isMark()) {
        --position;
    }
    --position;
    // A low surrogate with its high surrogate before it steps back as one character.
    if (position > 0 && text_.at(position).isLowSurrogate() && text_.at(position - 1).isHighSurrogate()) {
        --position;
    }
    return position;
}

int TextField::nextWord(int position) const
{
    const int size = static_cast<int>(text_.size());
    // A run of separators is one stop, and a run of other non-space characters is another; spaces
    // after either are skipped too. In "foo, bar" from 0 the stop is 3 before the comma; from 3 it
    // is 5 at "bar".
    if (position < size && atWordSeparator(text_.at(position))) {
        ++position;
        while (position < size && atWordSeparator(text_.at(position))) {
            ++position;
        }
    } else {
        while (position < size && !text_.at(position).isSpace() && !atWordSeparator(text_.at(position))) {
            ++position;
        }
    }
    while (position < size && text_.at(position).isSpace()) {
        ++position;
    }
    return position;
}

int TextField::previousWord(int position) const
{
    // Spaces before the position are skipped first, so from 7 in "foo bar" the move lands at 4,
    // the start of "bar".
    while (position > 0 && text_.at(position - 1).isSpace()) {
        --position;
    }
    if (position > 0 && atWordSeparator(text_.at(position - 1))) {
        --position;
        while (position > 0 && atWordSeparator(text_.at(position - 1))) {
            --position;
        }
    } else {
        while (position > 0 && !text_.at(position - 1).isSpace() && !atWordSeparator(text_.at(position - 1))) {
            --position;
        }
    }
    return position;
}

void TextField::selectWordAt(int position)
{
    // The search starts one past the click, so a click on the first letter of a word still finds
    // that word's start.
    const int start = previousWord(std::min(position + 1, static_cast<int>(text_.size())));
    int end = nextWord(start);
    // nextWord also takes trailing spaces, which are dropped back no further than the clicked
    // position. In "foo bar" a double-click at 1 gives start 0, nextWord 4, trimmed to 3: "foo".
    while (end > position && end > start && text_.at(end - 1).isSpace()) {
        --end;
    }
    // The anchor goes to the word's start and the cursor to its end, so a following Shift move
    // extends from the end.
    moveCursor(start, false);
    moveCursor(end, true);
}

// ---- Clipboard ----------------------------------------------------------------------------------

void TextField::copy() const
{
    const QString selected = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!selected.isEmpty()) {
        QGuiApplication::clipboard()->setText(selected, QClipboard::Clipboard);
    }
}

void TextField::cut()
{
    if (hasSelectedText()) {
        copy();
        replaceSelection(QString());
    }
}

void TextField::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void TextField::pasteFrom(int mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(mode));
    // With an empty clipboard and no selection nothing happens; with a selection, an empty paste
    // deletes it.
    if (!pasted.isEmpty() || hasSelectedText()) {
        // A paste is one step to undo, however long.
        replaceSelection(pasted);
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

bool TextField::insertsText(const QKeyEvent* event) const
{
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar c = text.at(0);
    // Format characters such as zero-width joiners are always taken as text, whatever the
    // modifiers.
    if (c.category() == QChar::Other_Format) {
        return true;
    }
    // Ctrl combinations carry control characters as text on X11 (Ctrl+C is U+0003); AltGr does not
    // count as Ctrl here.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl or Ctrl+Shift alone never inserts text; other modifier sets are judged by the character
    // itself.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    // Printable characters, private-use characters and a complete surrogate pair count as text;
    // other control characters do not.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

bool TextField::handlesShortcut(const QKeyEvent* event) const
{
    // Standard editing keys the field claims over application shortcuts while it has the focus.
    static const QKeySequence::StandardKey kOwnKeys[] = {
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Redo,
        QKeySequence::Undo,
        QKeySequence::SelectAll,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : kOwnKeys) {
        if (event->matches(key)) {
            return true;
        }
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier) {
        // In Qt's key enum every code below Key_Escape is a character key, so plain, shifted or
        // keypad character keys are all claimed for typing.
        if (event->key() < Qt::Key_Escape) {
            return true;
        }
        switch (event->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            break;
        }
    }
    return false;
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    const int size = static_cast<int>(text_.size());
    bool handled = true;
    // Return and Enter are ignored so that the parent, for example a dialog's default button,
    // receives them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The window takes the value; the key goes on to it.
        event->ignore();
        return;
    }
    // The standard sequences are tried before Backspace and plain text, so a combination such as
    // the platform's Ctrl+Backspace reaches DeleteStartOfWord first.
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // Selects to the end and cuts, so the removed text also lands on the clipboard; at the end
        // of the text nothing is selected and nothing happens.
        setSelection(cursor_, size - cursor_);
        cut();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        // Cuts the whole text, again leaving it on the clipboard.
        selectAll();
        cut();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        moveCursor(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        moveCursor(size, false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        moveCursor(0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        moveCursor(size, true);
    } else if (event == QKeySequence::MoveToNextChar) {
        moveCursor(nextCharacter(cursor_), false);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        moveCursor(previousCharacter(cursor_), false);
    } else if (event == QKeySequence::SelectNextChar) {
        moveCursor(nextCharacter(cursor_), true);
    } else if (event == QKeySequence::SelectPreviousChar) {
        moveCursor(previousCharacter(cursor_), true);
    } else if (event == QKeySequence::MoveToNextWord) {
        moveCursor(nextWord(cursor_), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        moveCursor(previousWord(cursor_), false);
    } else if (event == QKeySequence::SelectNextWord) {
        moveCursor(nextWord(cursor_), true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        moveCursor(previousWord(cursor_), true);
    } else if (event == QKeySequence::Delete) {
        removeSelectionOrNext();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        // When a selection already exists, only the selection is removed, not the next word.
        if (!hasSelectedText()) {
            moveCursor(nextWord(cursor_), true);
        }
        replaceSelection(QString());
    } else if (event == QKeySequence::DeleteStartOfWord) {
        if (!hasSelectedText()) {
            moveCursor(previousWord(cursor_), true);
        }
        replaceSelection(QString());
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        removeSelectionOrPrevious();
    } else if (insertsText(event)) {
        // Typed text is marked Typing, so consecutive keys merge into one undo step.
        replaceSelection(event->text(), EditKind::Typing);
    } else {
        handled = false;
    }

    if (!handled) {
        event->ignore();
        return;
    }
    // Whatever the keys selected is the primary selection on X11.
    if (hasSelectedText() && QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
    // Accepting stops the key from travelling on to the parent.
    event->accept();
    // The cursor is shown right away after each handled key rather than waiting for the next
    // blink.
    restartBlinking();
}

bool TextField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The field's own keys win over menu shortcuts while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (handlesShortcut(key)) {
            // Accepting the override makes Qt deliver the key as a key press to this field instead
            // of firing a matching shortcut elsewhere.
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// ---- Mouse --------------------------------------------------------------------------------------

void TextField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The right button is left to contextMenuEvent and moves neither cursor nor selection.
        return;
    }
    const QPoint point = event->position().toPoint();
    // A press within the double-click interval after a double-click, and within the drag distance
    // of it, is a triple click and selects everything.
    if (tripleClick_.isActive() && (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Shift+click keeps the anchor and extends the selection to the click.
        moveCursor(positionAt(point), (event->modifiers() & Qt::ShiftModifier) != 0);
    }
}

void TextField::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Dragging with the left button held extends the selection; there is no dragging text out
        // of the field.
        moveCursor(positionAt(event->position().toPoint()), true);
    }
}

void TextField::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The rest applies only where the clipboard has a selection mode, as on X11.
    if (!clipboard->supportsSelection()) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (hasSelectedText()) {
            clipboard->setText(selectedText(), QClipboard::Selection);
        }
    } else if (event->button() == Qt::MiddleButton) {
        // Collapsing the selection first makes the middle-button paste insert at the cursor, not
        // at the click point, and without replacing selected text.
        deselect();
        pasteFrom(QClipboard::Selection);
    }
}

void TextField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    selectWordAt(positionAt(event->position().toPoint()));
    // While this timer runs a press counts as a third click; timerEvent stops it once the interval
    // passes.
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = event->position().toPoint();
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu deletes itself when closed, so each right-click builds and frees a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu* TextField::createStandardContextMenu()
{
    // The menu is parented to the field; contextMenuEvent makes it delete itself on close, and any
    // other caller must handle its lifetime.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    struct Entry {
        const char* caption;
        QKeySequence::StandardKey key;
        const char* name;
        const char* icon;
        bool enabled;
        void (TextField::*slot)();
    };
    // A null caption in the table stands for a separator.
    const bool selected = hasSelectedText();
    const Entry entries[] = {
        {"&Undo", QKeySequence::Undo, "edit-undo", "edit-undo", isUndoAvailable(), &TextField::undo},
        {"&Redo", QKeySequence::Redo, "edit-redo", "edit-redo", isRedoAvailable(), &TextField::redo},
        {nullptr, QKeySequence::UnknownKey, nullptr, nullptr, false, nullptr},
        {"Cu&t", QKeySequence::Cut, "edit-cut", "edit-cut", selected, &TextField::cut},
        {"&Copy", QKeySequence::Copy, "edit-copy", "edit-copy", selected, nullptr},
        {"&Paste", QKeySequence::Paste, "edit-paste", "edit-paste", !QGuiApplication::clipboard()->text().isEmpty(),
         &TextField::paste},
        {"Delete", QKeySequence::UnknownKey, "edit-delete", "edit-delete", selected, nullptr},
        {nullptr, QKeySequence::UnknownKey, nullptr, nullptr, false, nullptr},
        {"Select All", QKeySequence::SelectAll, "select-all", "edit-select-all",
         !text_.isEmpty() && !(selectionStart() == 0 && selectionEnd() == text_.size()), &TextField::selectAll},
    };
    for (const Entry& entry : entries) {
        if (entry.caption == nullptr) {
            menu->addSeparator();
            continue;
        }
        const QString caption = entry.key == QKeySequence::UnknownKey
                                    ? QCoreApplication::translate("QLineEdit", entry.caption)
                                    : withShortcut(entry.caption, entry.key);
        QAction* action = menu->addAction(caption);
        action->setEnabled(entry.enabled);
        action->setObjectName(QString::fromLatin1(entry.name));
        setThemeIcon(action, QString::fromLatin1(entry.icon));
        // Copy has no entry in the slot column because it is const and so does not match the slot
        // type; it is connected by its own branch.
        if (entry.slot != nullptr) {
            connect(action, &QAction::triggered, this, entry.slot);
        } else if (entry.key == QKeySequence::Copy) {
            connect(action, &QAction::triggered, this, &TextField::copy);
        } else {
            // The remaining case, Delete, removes the selection as one edit.
            connect(action, &QAction::triggered, this, [this] { replaceSelection(QString()); });
        }
    }
    return menu;
}

// ---- Focus, drops and input methods -------------------------------------------------------------

void TextField::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Tab, Backtab or a shortcut selects the whole text unless a selection already exists; a click
    // keeps only the clicked position.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText()) {
        selectAll();
    }
    restartBlinking();
    update();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection survives a window deactivation or a popup such as the context menu opening, so
    // Cut, Copy and Delete from that menu still see it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        deselect();
    }
    // Blinking stops, and a visible cursor is wiped so it does not stay painted in an unfocused
    // field.
    blink_.stop();
    if (cursorShown_) {
        cursorShown_ = false;
        updateCursorArea();
    }
    update();
    QWidget::focusOutEvent(event);
}

void TextField::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is handled as a move, so the accepting and drop-cursor logic lives in one place.
    dragMoveEvent(event);
}

void TextField::dragMoveEvent(QDragMoveEvent* event)
{
    // Only plain text is accepted; the drop cursor follows the pointer as a position in the text.
    if (event->mimeData() != nullptr && event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
        event->acceptProposedAction();
        dropCursor_ = positionAt(event->position().toPoint());
        update();
    }
}

void TextField::dragLeaveEvent(QDragLeaveEvent*)
{
    // -1 marks no drop in progress, so paintEvent goes back to the normal caret.
    dropCursor_ = -1;
    update();
}

void TextField::dropEvent(QDropEvent* event)
{
    dropCursor_ = -1;
    const QString dropped = event->mimeData() != nullptr ? event->mimeData()->text() : QString();
    // A drop without text is refused and the drop cursor wiped from the screen.
    if (dropped.isNull()) {
        event->ignore();
        update();
        return;
    }
    // The cursor moves to the drop point and collapses any selection first, so a drop inserts and
    // never replaces selected text.
    moveCursor(positionAt(event->position().toPoint()), false);
    event->acceptProposedAction();
    replaceSelection(dropped);
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString before = preedit_;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // The replacement range is relative to the cursor: with the cursor at 10, start -3 and
        // length 3 select 7..10, which the commit string then replaces.
        if (event->replacementLength() > 0) {
            const int from = std::clamp(cursor_ + event->replacementStart(), 0, static_cast<int>(text_.size()));
            const int to = std::clamp(from + event->replacementLength(), 0, static_cast<int>(text_.size()));
            setSelection(from, to - from);
        }
        // Committed text is Typing, so input method commits merge with typed keys into one undo
        // step.
        replaceSelection(event->commitString(), EditKind::Typing);
    }
    // The preedit is never part of text_; relayout shows it at the cursor as the layout's preedit
    // area.
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            // A Cursor attribute puts the cursor inside the preedit; without one it stays at the
            // preedit's end.
            preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
        }
    }
    // Only a changed preedit needs a relayout.
    if (preedit_ != before) {
        layoutDirty_ = true;
        update();
    }
    event->accept();
}

QVariant TextField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return characterRect(anchor_);
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return cursor_;
    // An input method gets the text around the cursor, not all of it: IBus sends the surrounding text
    // over D-Bus after every key and cursor move.
    case Qt::ImCursorPosition:
        // Positions in the surrounding text count from its start: with the cursor at 1000 the text
        // starts at 488 and the cursor is reported as 512.
        return cursor_ - surroundingStart();
    case Qt::ImSurroundingText:
        return text_.mid(surroundingStart(), surroundingEnd() - surroundingStart());
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        // An empty QVariant reports no length limit.
        return QVariant(); // no limit
    case Qt::ImAnchorPosition:
        // The anchor is clamped into the surrounding text, so an anchor far outside it is reported
        // at its nearer edge.
        return std::clamp(anchor_, surroundingStart(), surroundingEnd()) - surroundingStart();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return text_.mid(surroundingStart(), cursor_ - surroundingStart());
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, surroundingEnd() - cursor_);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

int TextField::surroundingStart() const
{
    // Up to kSurroundingChars before the cursor, stopping at the start of the text.
    return std::max(0, cursor_ - kSurroundingChars);
}

int TextField::surroundingEnd() const
{
    // Up to kSurroundingChars after the cursor, stopping at the end of the text.
    return std::min(static_cast<int>(text_.size()), cursor_ + kSurroundingChars);
}

void TextField::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // Font, style and direction change the laid-out glyphs, so the layout is rebuilt.
        layoutDirty_ = true;
        update();
        break;
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
        // Activation and enabling change only the palette colours, so a repaint is enough.
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TextField::resizeEvent(QResizeEvent* event)
{
    // The window's widening and the scroll depend on the field's width.
    layoutDirty_ = true;
    QWidget::resizeEvent(event);
}

// ---- Cursor blinking ----------------------------------------------------------------------------

void TextField::restartBlinking()
{
    // An unfocused field shows no cursor, so nothing is started.
    if (!hasFocus()) {
        return;
    }
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (period > 0) {
        // Each phase of the blink lasts half the flash time; a flash time of zero or less means a
        // steady cursor.
        blink_.start(period / 2, this);
    } else {
        blink_.stop();
    }
    // A new blink always starts with the cursor visible.
    if (!cursorShown_) {
        cursorShown_ = true;
        updateCursorArea();
    }
}

void TextField::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        updateCursorArea();
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The triple-click chance ends; its isActive check in mousePressEvent now fails.
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TextField::updateCursorArea()
{
    // Only the cursor's own strip: a blink repaints no text.
    update(cursorRect());
}

// ---- Layout and painting ------------------------------------------------------------------------

void TextField::initStyleOption(QStyleOptionFrame* option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    // The style's frame width is filled in so that the style draws and measures the line edit
    // frame.
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect TextField::contentsArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The style's line edit contents rectangle, inside the frame, is where text is laid out.
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
}

QRect TextField::lineRect() const
{
    const QRect r = contentsArea();
    // textHeight_ comes from the layout, so it must be current first.
    ensureLaidOut();
    // The line is centred in the contents: contents 20 pixels high and text 15 give top = y + (20
    // - 15 + 1) / 2 = y + 3.
    const int top = r.y() + (r.height() - textHeight_ + 1) / 2;
    return {r.x() + kHorizontalMargin, top, r.width() - 2 * kHorizontalMargin, textHeight_};
}

bool TextField::windowHoldsCursor(int start, int end) const
{
    // Enough text either side of the cursor to fill the field, wherever it scrolls to.
    const int size = static_cast<int>(text_.size());
    // Each side needs half the window, except where the window already reaches that end of the
    // text. With the window at 1000..5096 and the cursor at 2000, only 1000 characters lie to its
    // left, fewer than 1024, so it does not hold.
    return cursor_ >= start && cursor_ <= end && (start == 0 || cursor_ - start >= kWindowChars / 2) &&
           (end == size || end - cursor_ >= kWindowChars / 2);
}

int TextField::lineWidth() const
{
    // The usable width inside the contents and the horizontal margins.
    return contentsArea().width() - 2 * kHorizontalMargin;
}

void TextField::relayout() const
{
    const int size = static_cast<int>(text_.size());
    const int width = std::max(1, lineWidth());
    // The window first spans twice kWindowChars, 4096 characters.
    int span = 2 * kWindowChars;
    // The window stays where it is while the cursor is well inside it, so that the text does not
    // jump; otherwise it is centred on the cursor, and widened until it covers the field either side.
    int start = windowStart_;
    // A text that fits the span is laid out whole.
    if (size <= span) {
        start = 0;
    } else if (!windowHoldsCursor(start, std::min(size, start + span))) {
        // Centred: cursor 5000 in a 10000-character text gives start 2952 and end 7048.
        start = std::clamp(cursor_ - span / 2, 0, size - span);
    }
    auto laidOut = std::make_unique<QTextLayout>();
    laidOut->setCacheEnabled(true);
    int end = 0;
    for (;;) {
        // A window edge never splits a surrogate pair: the start moves back before a low surrogate
        // and the end forward past a high one.
        if (start > 0 && text_.at(start).isLowSurrogate()) {
            --start;
        }
        end = std::min(size, start + span);
        if (end < size && end > 0 && text_.at(end - 1).isHighSurrogate()) {
            ++end;
        }
        laidOut->clearLayout();
        laidOut->setText(text_.mid(start, end - start));
        laidOut->setFont(font());
        QTextOption option;
        option.setTextDirection(layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        laidOut->setTextOption(option);
        const int cursorInWindow = cursor_ - start;
        // The preedit goes in at the cursor in the layout only, so positions past it in the layout
        // are shifted by its length.
        laidOut->setPreeditArea(preedit_.isEmpty() ? -1 : cursorInWindow, preedit_);
        laidOut->beginLayout();
        const QTextLine line = laidOut->createLine();
        laidOut->endLayout();
        // Zero-width characters could leave the field short of text: widen until it is covered.
        const qreal before = line.cursorToX(cursorInWindow);
        const qreal after = line.naturalTextWidth() - before;
        const bool shortLeft = start > 0 && before < width;
        const bool shortRight = end < size && after < width;
        if ((!shortLeft && !shortRight) || span >= size) {
            break;
        }
        // Each retry quadruples the span and centres it again; it ends at the latest once the span
        // covers the whole text.
        span *= 4;
        start = std::clamp(cursor_ - span / 2, 0, std::max(0, size - span));
    }

    // The scroll is kept in the window's own measure: where the window moves, the text on screen
    // stays put. After a jump beyond the old window, the cursor stands at the edge it came in by,
    // as the platform's line edit scrolls.
    const int oldStart = windowStart_;
    const int oldLength = layout_ ? static_cast<int>(layout_->text().size()) : 0;
    const int newLength = static_cast<int>(laidOut->text().size());
    if (layout_ && start != oldStart) {
        if (start > oldStart && start - oldStart <= oldLength) {
            // The window moved forward within the old one: hscroll_ drops by the width of the text
            // that left it. From 2952 to 3952, that is the x of position 1000 in the old layout,
            // so the same glyphs stay under the same pixels.
            hscroll_ -= qRound(layout_->lineAt(0).cursorToX(start - oldStart));
        } else if (start < oldStart && oldStart - start <= newLength) {
            // The window moved back: hscroll_ grows by the width of the text now in front.
            hscroll_ += qRound(laidOut->lineAt(0).cursorToX(oldStart - start));
        } else {
            const int cix = qRound(laidOut->lineAt(0).cursorToX(cursor_ - start));
            // No overlap to measure: moving forward puts the cursor at the right edge, moving back
            // at the left.
            hscroll_ = start > oldStart ? cix - width + 1 : cix;
        }
    }
    layout_ = std::move(laidOut);
    windowStart_ = start;
    windowEnd_ = end;
    const QFontMetrics metrics = fontMetrics();
    // At least the font's line height, taller when the window's text reaches further.
    textHeight_ = std::max(metrics.boundingRect(layout_->text()).height(), metrics.height());
    layoutDirty_ = false;
}

void TextField::ensureLaidOut() const
{
    // Rebuilt when marked dirty, never built, or the cursor is no longer well inside the window.
    if (layoutDirty_ || !layout_ || !windowHoldsCursor(windowStart_, windowEnd_)) {
        relayout();
    }
}

qreal TextField::cursorX(int position) const
{
    // A position outside the window is drawn at the window's nearer edge.
    int inWindow = std::clamp(position - windowStart_, 0, static_cast<int>(layout_->text().size()));
    if (!preedit_.isEmpty() && position == cursor_) {
        // At the cursor, the preedit cursor is added, since the preedit is laid out there.
        inWindow += preeditCursor_;
    }
    return layout_->lineAt(0).cursorToX(inWindow);
}

void TextField::updateScroll() const
{
    // As in the platform's line edit, the scroll follows the cursor when the field is painted.
    ensureLaidOut();
    const int width = lineRect().width();
    const int cix = qRound(cursorX(cursor_));
    const int size = static_cast<int>(text_.size());
    const int windowEnd = windowEnd_;
    // One pixel beyond the text's own width leaves room for the cursor after the last character.
    const int widthUsed = qRound(layout_->lineAt(0).naturalTextWidth()) + 1;
    const bool wholeText = windowStart_ == 0 && windowEnd >= size;
    // As the platform's line edit scrolls: the text at the left while it fits, else the cursor kept
    // in view, and no empty space after the end of the text.
    if (wholeText && widthUsed <= width) {
        hscroll_ = 0;
    } else if (cix - hscroll_ >= width) {
        // A cursor past the right edge lands on the last column: width 100, cursor at 250 and
        // scroll 100 give 151, drawing it at x 99.
        hscroll_ = cix - width + 1;
    } else if (cix - hscroll_ < 0 && hscroll_ < widthUsed) {
        // A cursor left of the view becomes the left edge.
        hscroll_ = cix;
    } else if (windowEnd >= size && widthUsed - hscroll_ < width) {
        // No empty strip after the end: text 300 wide, scroll 250 and width 100 leave 50 used, so
        // the scroll becomes 201 and the end meets the right edge.
        hscroll_ = widthUsed - width + 1;
    } else if (windowStart_ == 0) {
        // At the start of the text the scroll never goes negative.
        hscroll_ = std::max(0, hscroll_);
    }
}

QRect TextField::characterRect(int position) const
{
    ensureLaidOut();
    const QRect line = lineRect();
    const int x = qRound(cursorX(position));
    // The layout's ascent can differ from the font's, as with fallback fonts; the shift aligns the
    // line with paintEvent's drawing.
    const int ascentShift = qRound(layout_->lineAt(0).ascent()) - fontMetrics().ascent();
    return {line.x() - hscroll_ + x, line.y() - ascentShift, 1, qRound(layout_->lineAt(0).height())};
}

QRect TextField::cursorRect() const
{
    // The cursor with a margin either side, as the platform's line edit repaints it.
    const QRect at = characterRect(cursor_);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // The rectangle reaches 5 pixels left of the cursor and 4 past its width, and one pixel lower.
    return {at.x() - 5, at.y(), cursorWidth + 9, at.height() + 1};
}

int TextField::positionAt(QPoint point) const
{
    ensureLaidOut();
    const QRect line = lineRect();
    // Field x is turned into layout x by adding the scroll, and the layout's answer counts from
    // the window's start.
    const int inWindow = layout_->lineAt(0).xToCursor(point.x() - line.x() + hscroll_);
    return std::clamp(windowStart_ + inWindow, 0, static_cast<int>(text_.size()));
}

void TextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);

    // The scroll is fixed before lineRect and the drawing origin are taken from it.
    updateScroll();
    const QRect line = lineRect();
    const QTextLine textLine = layout_->lineAt(0);
    // The drawing origin is the line shifted left by the scroll and up by the same ascent
    // difference as characterRect.
    const QPoint topLeft = line.topLeft() - QPoint(hscroll_, qRound(textLine.ascent()) - fontMetrics().ascent());

    const QPalette& colours = palette();
    painter.setPen(colours.text().color());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The selection is clipped to the window, as text outside it is not laid out.
        const int from = std::max(selectionStart(), windowStart_);
        const int to = std::min(selectionEnd(), windowEnd_);
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = from - windowStart_;
            range.length = to - from;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    layout_->draw(&painter, topLeft, selections, contents);

    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    // During a drag the drop position is drawn instead of the caret.
    if (dropCursor_ >= 0) {
        const int inWindow = std::clamp(dropCursor_ - windowStart_, 0, static_cast<int>(layout_->text().size()));
        layout_->drawCursor(&painter, topLeft, inWindow, cursorWidth);
    } else if (hasFocus() && cursorShown_) {
        // The caret is drawn only with the focus and in the visible blink phase, offset into the
        // preedit when one is shown.
        int inWindow = cursor_ - windowStart_;
        if (!preedit_.isEmpty()) {
            inWindow += preeditCursor_;
        }
        layout_->drawCursor(&painter, topLeft, inWindow, cursorWidth);
    }
}

QSize TextField::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // The hint is 17 widths of 'x' wide and at least 14 pixels of text high, plus margins; the
    // style then adds its frame.
    const int height = std::max(metrics.height(), 14) + 2 * kVerticalMargin;
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TextField::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * kVerticalMargin;
    // The minimum is room for one of the font's widest characters and one line.
    const int width = metrics.maxWidth() + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}
