// The line edits as a screen reader sees them: an editable text with its value, caret and selection,
// as Qt's own interface for a line edit gives them, with two answers mended.
//
// Qt 6.4's interface, asked for the word or sentence at the end of the text, never returns (its
// search steps past the end and starts again), so a screen reader moving by word can hold the
// program at full load for good. And it gives the text attributes as a run that ends where it
// starts, which makes Orca read the line at the caret one character short ("Abstand: 65 c"). Qt's
// class is not exported, so this one is built on the line edit's public functions instead.
#include "desktop/widgets/fieldaccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A unit of text: the characters from start up to, not including, end.
struct Unit {
    int start = 0;
    int end = 0;
};

bool endsOrStartsItem(const QTextBoundaryFinder& finder)
{
    return (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) != 0;
}

// The unit that holds the character at `offset` (0 <= offset < length). Between two words, a run of
// blanks and punctuation is a unit of its own, as in Qt's own interfaces.
Unit unitAt(const QString& text, QTextBoundaryFinder::BoundaryType type, int offset)
{
    const int length = static_cast<int>(text.size());
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(offset);
    Unit unit{offset, length};
    if (!finder.isAtBoundary() || !endsOrStartsItem(finder)) {
        int position = 0;
        do {
            position = static_cast<int>(finder.toPreviousBoundary());
        } while (position > 0 && !endsOrStartsItem(finder));
        unit.start = std::max(position, 0);
    }
    finder.setPosition(offset);
    int position = 0;
    do {
        position = static_cast<int>(finder.toNextBoundary());
    } while (position > 0 && position < length && !endsOrStartsItem(finder));
    unit.end = position > 0 ? std::min(position, length) : length;
    return unit;
}

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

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
        if (t == QAccessible::Value && field()->echoMode() == QLineEdit::Normal && !field()->text().isEmpty()) {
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
        if (field()->isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        state.selectableText = true;
        return state;
    }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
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
            field()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = field()->text();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        const QString all = field()->text();
        const int length = static_cast<int>(all.size());
        offset = resolve(offset, length);
        if (offset < 0 || offset > length) {
            return answer(all, {-1, -1}, startOffset, endOffset);
        }
        if (isWholeLine(boundary)) {
            return answer(all, {0, length}, startOffset, endOffset);
        }
        if (offset == length) {
            return answer(all, {length, length}, startOffset, endOffset);
        }
        return answer(all, unitAt(all, finderType(boundary), offset), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        const QString all = field()->text();
        const int length = static_cast<int>(all.size());
        offset = resolve(offset, length);
        if (offset < 0 || offset > length) {
            return answer(all, {-1, -1}, startOffset, endOffset);
        }
        if (isWholeLine(boundary)) {
            return answer(all, {0, 0}, startOffset, endOffset);
        }
        const int start = offset == length ? length : unitAt(all, finderType(boundary), offset).start;
        if (start == 0) {
            return answer(all, {0, 0}, startOffset, endOffset);
        }
        return answer(all, unitAt(all, finderType(boundary), start - 1), startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        const QString all = field()->text();
        const int length = static_cast<int>(all.size());
        offset = resolve(offset, length);
        if (offset < 0 || offset > length) {
            return answer(all, {-1, -1}, startOffset, endOffset);
        }
        const int end =
            isWholeLine(boundary) || offset == length ? length : unitAt(all, finderType(boundary), offset).end;
        if (end == length) {
            return answer(all, {length, length}, startOffset, endOffset);
        }
        return answer(all, unitAt(all, finderType(boundary), end), startOffset, endOffset);
    }

    // The field's text has no attributes of its own: one run from the first character to the last.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
        } else {
            *startOffset = 0;
            *endOffset = length;
        }
        return {};
    }

    // Measured from the caret, whose place the line edit gives (scrolled, inside its frame): the
    // caret's rectangle stands centred on it.
    QRect characterRect(int offset) const override
    {
        const QString all = field()->text();
        if (offset < 0 || offset >= all.size()) {
            return {};
        }
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursor = field()->cursorPosition();
        const QFontMetrics metrics(field()->font());
        const int from = std::min(offset, cursor);
        const int distance = metrics.horizontalAdvance(all.mid(from, std::max(offset, cursor) - from));
        const int x = caret.center().x() + (offset >= cursor ? distance : -distance);
        const QRect local(x, caret.top(), metrics.horizontalAdvance(all.mid(offset, 1)), caret.height());
        return {field()->mapToGlobal(local.topLeft()), local.size()};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

    // -2 asks for the caret, -1 for the end of the text.
    int resolve(int offset, int length) const
    {
        return offset == -2 ? cursorPosition() : offset == -1 ? length : offset;
    }

    // A line edit holds one line.
    static bool isWholeLine(QAccessible::TextBoundaryType boundary)
    {
        return boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary ||
               boundary == QAccessible::NoBoundary;
    }

    static QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundary)
    {
        switch (boundary) {
        case QAccessible::WordBoundary:
            return QTextBoundaryFinder::Word;
        case QAccessible::SentenceBoundary:
            return QTextBoundaryFinder::Sentence;
        default:
            return QTextBoundaryFinder::Grapheme;
        }
    }

    static QString answer(const QString& all, Unit unit, int* startOffset, int* endOffset)
    {
        *startOffset = unit.start;
        *endOffset = unit.end;
        return unit.start < 0 ? QString() : all.mid(unit.start, unit.end - unit.start);
    }
};

QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit") && object != nullptr && object->isWidgetType()) {
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    }
    return nullptr;
}

} // namespace

void installFieldAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(lineEditAccessible);
        return true;
    }();
    (void)installed;
}
