// A single-line text field that stays quick with any length of text.
//
// Qt's line edit lays out and shapes its whole text on every change and again on every repaint,
// and records one undo step per inserted character: a megabyte pasted into it takes seconds, and
// the blinking cursor alone then keeps a core busy. This field keeps the same behaviour for the user
// (keys, mouse, clipboard, primary selection, drops, undo, input methods, context menu, screen
// readers) but lays out only a window of the text around the cursor, and records a paste as one step.
#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

class QMenu;
class QStyleOptionFrame;

class TextField : public QWidget
{
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    QString text() const { return text_; }
    void setText(const QString& text);

    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return anchor_ != cursor_; }
    QString selectedText() const;
    int selectionStart() const { return hasSelectedText() ? std::min(anchor_, cursor_) : -1; }
    int selectionEnd() const { return hasSelectedText() ? std::max(anchor_, cursor_) : -1; }
    void setSelection(int start, int length);
    void deselect();
    // Puts `text` in place of the selection, or at the cursor, as one step to undo.
    void insert(const QString& text);

    bool isUndoAvailable() const { return !undo_.empty(); }
    bool isRedoAvailable() const { return !redo_.empty(); }

    // Where the text sits and the cursor stands, in widget coordinates.
    QRect cursorRect() const;
    QRect characterRect(int position) const;
    int positionAt(QPoint point) const;

    // The characters laid out for display: a window of the text around the cursor.
    int laidOutStart() const { return windowStart_; }
    int laidOutLength() const { return layout_ ? static_cast<int>(layout_->text().size()) : 0; }

    QMenu* createStandardContextMenu();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void selectAll();
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void clear();

signals:
    void textChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static void installAccessibility();

    // Runs of typing, of Backspace and of Delete are each undone in one step, as in the platform's
    // line edit; anything else is a step of its own.
    enum class EditKind { Other, Typing, Backspace, Delete };

    // One edit: at `position`, `removed` gave way to `inserted`, with the cursor and selection
    // before and after.
    struct Edit {
        int position = 0;
        QString removed;
        QString inserted;
        int cursorBefore = 0;
        int anchorBefore = 0;
        int cursorAfter = 0;
        int anchorAfter = 0;
        EditKind kind = EditKind::Other;
    };

    void initStyleOption(QStyleOptionFrame* option) const;
    QRect contentsArea() const;
    QRect lineRect() const;
    void replaceSelection(const QString& inserted, EditKind kind = EditKind::Other);
    void replaceRange(int from, int to, const QString& inserted, EditKind kind);
    bool mergeWithLast(const Edit& edit);
    void applyEdit(const Edit& edit, bool forward);
    void moveCursor(int position, bool mark);
    void removeSelectionOrPrevious();
    void removeSelectionOrNext();
    void textWasChanged(const QString& before);
    void cursorWasMoved(int oldCursor, int oldAnchor, bool announceSelection = false);
    int nextCharacter(int position) const;
    int previousCharacter(int position) const;
    int nextWord(int position) const;
    int previousWord(int position) const;
    void selectWordAt(int position);
    bool insertsText(const QKeyEvent* event) const;
    bool handlesShortcut(const QKeyEvent* event) const;
    void pasteFrom(int mode);
    int surroundingStart() const;
    int surroundingEnd() const;

    // Display: the laid-out window and the horizontal scroll within it.
    int lineWidth() const;
    bool windowHoldsCursor(int start, int end) const;
    void relayout() const;
    void ensureLaidOut() const;
    void updateScroll() const;
    qreal cursorX(int position) const;
    void restartBlinking();
    void updateCursorArea();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    QString preedit_;
    int preeditCursor_ = 0;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;

    mutable std::unique_ptr<QTextLayout> layout_;
    mutable bool layoutDirty_ = true;
    mutable int windowStart_ = 0;
    mutable int windowEnd_ = 0;
    mutable int textHeight_ = 0;
    mutable int hscroll_ = 0;

    QBasicTimer blink_;
    QBasicTimer tripleClick_;
    QPoint tripleClickPoint_;
    bool cursorShown_ = false;
    int dropCursor_ = -1;
};
