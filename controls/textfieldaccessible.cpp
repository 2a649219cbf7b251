// What a screen reader sees of a text field: an editable text, with its value, cursor and selection,
// as it sees the platform's own line edits.
#include "controls/textfield.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

// Presents a TextField to screen readers as editable text. It keeps no state of its own, so every
// query reads the field anew, and all offsets are character indices into the field's text().
class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit TextFieldAccessible(TextField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // Hands out this object under the text and editable-text interfaces, so a screen reader can
    // query and edit through it; other interface types go to the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // The Value is the field's whole text, and setting the Value below replaces the whole text
        // through setText.
        if (t == QAccessible::Value) {
            return field()->text();
        }
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value) {
            field()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The field has at most one selection, index 0; any other index, or no selection, reports
        // the empty range 0 to 0.
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) {
            field()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) {
            // TextField takes a start and a length: offsets 2 to 5 select the 3 characters from 2.
            field()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = field()->text();
        // Offsets are clamped into the text, and the end never comes before the start: with 10
        // characters, 8 to 4 becomes 8 to 8 and gives an empty string, while -3 to 20 gives the
        // whole text.
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // The width runs to where the next character starts, and is at least 1 pixel when both
        // share an x; the rect is then mapped to screen coordinates, which is what the
        // accessibility interface uses.
        const QRect start = field()->characterRect(offset);
        const QRect end = field()->characterRect(offset + 1);
        const QRect local(start.x(), start.y(), std::max(1, end.x() - start.x()), start.height());
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = field()->mapFromGlobal(point);
        // A point outside the widget has no offset: -1.
        return field()->rect().contains(local) ? field()->positionAt(local) : -1;
    }
    // Moving the cursor brings the start into view, because the field lays out a window of text
    // around the cursor; the end index is not used.
    void scrollToSubstring(int startIndex, int) override { field()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting and inserting arrive here as well: the range is selected and then replaced through
    // insert, so each counts as one undo step.
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->insert(text);
    }

private:
    TextField* field() const { return static_cast<TextField*>(widget()); }
};

QAccessibleInterface* fieldAccessible(const QString& className, QObject* object)
{
    // Other classes get nullptr, so Qt moves on to its other factories for them.
    if (className == QLatin1String("TextField") && object != nullptr && object->isWidgetType()) {
        return new TextFieldAccessible(static_cast<TextField*>(object));
    }
    return nullptr;
}

} // namespace

void TextField::installAccessibility()
{
    // The local static is initialised only once, so the factory is installed on the first call
    // however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(fieldAccessible);
        return true;
    }();
    (void)installed;
}
