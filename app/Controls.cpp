/*
 * Implements the window's own controls on Qt widgets: labels and list boxes that offer mouse
 * presses to an optional hook before Qt's own handling, painted shapes, a timer-driven busy wheel,
 * and a text field whose length limit binds only typing. ListBox works with a private delegate,
 * which reports each editor it creates back to the list. The list tracks the one open editor and
 * forwards its user edits as CellTextChange. SetInitialValue rebuilds every cell from one tab- and
 * line-separated text. Column widths are recomputed from a width text on each resize, content
 * change and vertical scroll bar range change.
 */
#include "Controls.h"

#include "FileType.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {
// Places the busy wheel's spokes around the circle.
constexpr double kPi = 3.14159265358979323846;
}

// --- Label -----------------------------------------------------------------

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

QColor Label::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::SetTextColor(const QColor& color)
{
    // Both the window-text and text roles are set, so the colour applies whichever of the two
    // roles is used to draw the label text.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void Label::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit MouseEnter(this);
}

void Label::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit MouseExit(this);
}

void Label::mousePressEvent(QMouseEvent* event)
{
    // When a hook is set it sees the press first, in widget coordinates; a true result accepts the
    // event and skips QLabel's own press handling.
    if (mouseDownHook_) {
        const QPoint at = event->position().toPoint();
        if (mouseDownHook_(this, at.x(), at.y())) {
            event->accept();
            return;
        }
    }
    QLabel::mousePressEvent(event);
}

// --- Canvas ----------------------------------------------------------------

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
}

void Canvas::SetBackdrop(const QPixmap& picture)
{
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent* /*event*/)
{
    // A null backdrop paints nothing; otherwise the picture is drawn at its own size, unscaled,
    // and clipped to the widget.
    if (backdrop_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_);
}

// --- Oval ------------------------------------------------------------------

Oval::Oval(QWidget* parent)
    : QWidget(parent)
{
}

void Oval::SetFillColor(const QColor& color)
{
    fillColor_ = color;
    update();
}

void Oval::SetBorderColor(const QColor& color)
{
    borderColor_ = color;
    update();
}

void Oval::SetBorderThickness(int pixels)
{
    // A negative thickness is clamped to 0, which paints the oval with no pen at all.
    borderThickness_ = qMax(0, pixels);
    update();
}

void Oval::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fillColor_);
    if (borderThickness_ > 0)
        painter.setPen(QPen(borderColor_, borderThickness_));
    else
        painter.setPen(Qt::NoPen);
    // Keep the whole pen inside the bounds.
    const qreal inset = borderThickness_ / 2.0;
    // A pen is centred on the path, so half its width lies outside it; with thickness 4 the
    // rectangle shrinks by 2 on every side.
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

// --- BusyWheel -------------------------------------------------------------

BusyWheel::BusyWheel(QWidget* parent)
    : QWidget(parent)
    , clock_(new QTimer(this))
{
    // The clock is only set up here; showEvent starts it and hideEvent stops it, so a hidden wheel
    // gets no ticks.
    clock_->setInterval(kStepMs);
    connect(clock_, &QTimer::timeout, this, &BusyWheel::advance);
    // The wheel paints every pixel of its bounds itself (background first),
    // so a turn repaints only the wheel and not the widgets beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool BusyWheel::Spinning() const
{
    // True only between a show and the next hide, since the clock runs just then.
    return clock_->isActive();
}

void BusyWheel::advance()
{
    // Wraps back to 0 after the last spoke, e.g. step 11 becomes 0 with 12 spokes.
    step_ = (step_ + 1) % kSpokes;
    update();
}

void BusyWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clock_->start();
}

void BusyWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    clock_->stop();
}

void BusyWheel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Filled first because WA_OpaquePaintEvent leaves the background unpainted by Qt.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Sizes come from the shorter side so the wheel stays round; for a 40-pixel square the spokes
    // run from radius 8.55 to 19 and are 4 pixels thick.
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2.0 - 1.0;
    const qreal inner = outer * 0.45;
    const qreal thickness = qMax<qreal>(1.5, side / 10.0);
    // Drawing is centred, so spoke ends are offsets from the middle.
    painter.translate(width() / 2.0, height() / 2.0);
    QColor color = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The bright spoke is the current step; those behind it fade out.
        const int behind = (step_ - i + kSpokes) % kSpokes;
        // Opacity falls linearly from 1.0 for the current spoke to 0.15 for the spoke 11 steps
        // behind; with step 3, spoke 2 is 1 behind at about 0.92.
        color.setAlphaF(1.0 - 0.85 * behind / (kSpokes - 1));
        painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        // Spoke 0 points straight up (angle -pi/2 with Qt's downward y axis) and higher indices
        // run clockwise; spoke 3 points right.
        const qreal angle = 2.0 * kPi * i / kSpokes - kPi / 2.0;
        painter.drawLine(QPointF(inner * std::cos(angle), inner * std::sin(angle)),
                         QPointF(outer * std::cos(angle), outer * std::sin(angle)));
    }
}

// --- ListBox ---------------------------------------------------------------

// Hands each editor the list opens to the list, so that the editor's text
// edits raise CellTextChange, and keeps what the user typed when the program
// writes the edited cell meanwhile (a view puts the model's data back into an
// open editor on every change of its cell, even of its font).
class ListBoxDelegate : public QStyledItemDelegate {
public:
    // Parented to the list, so the list deletes it.
    explicit ListBoxDelegate(ListBox* list)
        : QStyledItemDelegate(list)
        , list_(list)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // A null editor is not reported to the list.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            list_->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // isModified is set by the user's typing, so an editor the user has typed in keeps its
        // text while the program writes to the cell; an untouched editor still takes the model's
        // new data.
        if (line && line->isModified())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    ListBox* list_;
};

ListBox::ListBox(QWidget* parent)
    : QTableWidget(parent)
{
    // Without this delegate no editor is tracked and CellTextChange is never raised.
    setItemDelegate(new ListBoxDelegate(this));
    setFrameShape(QFrame::StyledPanel);
    setGridStyle(Qt::DotLine);
    setShowGrid(true);
    // With no horizontal scroll bar, applyColumnWidths has to fit all columns into the viewport
    // width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSortingEnabled(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
    verticalHeader()->setVisible(false);
    // Fixed sections cannot be dragged by the user; widths come only from applyColumnWidths.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionsMovable(false);
    // The vertical scroll bar coming or going changes the width to share.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { applyColumnWidths(); });
}

QList<QStringList> ListBox::SplitInitialValue(const QString& text)
{
    QList<QStringList> rows;
    QString line;
    auto endRow = [&] {
        // split always yields at least one cell, so an empty line in the middle, as in "a\n\nb",
        // becomes a row of one empty cell.
        rows.append(line.split(QLatin1Char('\t')));
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR followed by LF counts as one break, so "a\r\nb" gives two rows, not three.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else {
            line.append(c);
        }
    }
    // Only text after the last break forms a final row, so "a\n" gives one row and "" gives none.
    if (!line.isEmpty())
        endRow();
    return rows;
}

void ListBox::SetHasHeading(bool visible)
{
    headingsVisible_ = visible;
    horizontalHeader()->setVisible(visible);
}

void ListBox::SetColumnWidths(const QString& widths)
{
    columnWidths_ = widths;
    applyColumnWidths();
}

void ListBox::SetInitialValue(const QString& text)
{
    initialValue_ = text;
    QList<QStringList> rows = SplitInitialValue(text);
    QStringList headings;
    // The first line is taken as headings only while headings are visible; with them hidden it
    // stays a data row.
    if (headingsVisible_ && !rows.isEmpty())
        headings = rows.takeFirst();

    // Example: headings on, no columns yet, text "A\tB\n1\t2\t3": the headings give 2 and the row
    // 3, so there are 3 columns and the headings become A, B and an empty one.
    if (columnCount() == 0) {
        qsizetype widest = headings.size();
        for (const QStringList& cells : rows)
            widest = qMax(widest, cells.size());
        setColumnCount(static_cast<int>(widest));
    }
    const int columns = columnCount();

    // Per-cell editability goes with the old cells, while column editability and alignments carry
    // over.
    clearContents();
    setRowCount(0);
    editableCells_.clear();
    if (headingsVisible_) {
        headings = headings.mid(0, columns);
        while (headings.size() < columns)
            headings.append(QString());
        setHorizontalHeaderLabels(headings);
    }
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < columns; ++c) {
            // Every cell within the column count gets an item, empty when the line is short, so
            // CellText and SetCellText find an item there.
            auto* cell = new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString());
            if (columnAlignments_.contains(c))
                cell->setTextAlignment(columnAlignments_.value(c));
            setItem(r, c, cell);
        }
    }
    applyColumnWidths();
}

void ListBox::SetColumnEditable(int column, bool editable)
{
    if (editable)
        editableColumns_.insert(column);
    else
        editableColumns_.remove(column);
}

bool ListBox::CellEditable(int row, int column) const
{
    // A cell is editable when either its column or the cell itself is listed; turning the cell off
    // does not override an editable column.
    return editableColumns_.contains(column) || editableCells_.contains(qMakePair(row, column));
}

void ListBox::SetCellEditable(int row, int column, bool editable)
{
    if (editable)
        editableCells_.insert(qMakePair(row, column));
    else
        editableCells_.remove(qMakePair(row, column));
}

void ListBox::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    columnAlignments_.insert(column, alignment);
    // Items that exist now are realigned here; SetInitialValue and SetCellText apply the stored
    // alignment to the items they create.
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = item(r, column))
            cell->setTextAlignment(alignment);
}

QString ListBox::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ListBox::SetCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        // With no item, empty text needs none because CellText already reads empty, so false is
        // returned; out-of-range positions also return false.
        if (text.isEmpty() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return false;
        cell = new QTableWidgetItem(text);
        if (columnAlignments_.contains(column))
            cell->setTextAlignment(columnAlignments_.value(column));
        setItem(row, column, cell);
        return true;
    }
    // Equal text is not written again and reports false.
    if (cell->text() == text)
        return false;
    cell->setText(text);
    return true;
}

void ListBox::EditCell(int row, int column)
{
    const QModelIndex index = model()->index(row, column);
    // An out-of-range position gives an invalid index and does nothing.
    if (!index.isValid())
        return;
    // During the cell-click hook the request is only stored; mousePressEvent opens it after the
    // base press handling has run.
    if (inCellClick_) {
        pendingEdit_ = index;
        return;
    }
    openEditor(index);
}

void ListBox::openEditor(const QModelIndex& index)
{
    // The editor last opened, when the view still has it open on its cell.
    if (openEditor_ && openEditorIndex_.isValid() && indexWidget(openEditorIndex_) == openEditor_
        && openEditorIndex_ != index) {
        QWidget* editor = openEditor_;
        // The old editor's text is written to its cell before it closes, so switching cells keeps
        // what the user typed.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // This public edit passes every trigger, so the editable check in the edit override lets it
    // through.
    QTableWidget::edit(index);
}

void ListBox::editorOpened(QWidget* editor, const QModelIndex& index)
{
    // Recorded so that openEditor can find and close this editor when another cell is edited.
    openEditor_ = editor;
    openEditorIndex_ = index;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // textEdited comes from the user's changes only, never from setText.
        const QPersistentModelIndex cell(index);
        connect(line, &QLineEdit::textEdited, this, [this, cell] {
            if (cell.isValid())
                emit CellTextChange(this, cell.row(), cell.column());
        });
    }
}

bool ListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only triggers from the user are limited to editable cells; the
    // program's own edit() comes with every trigger.
    if (trigger != AllEditTriggers && trigger != NoEditTriggers && index.isValid()
        && !CellEditable(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A request left from an earlier press is dropped, so only this press's hook can schedule an
    // editor.
    pendingEdit_ = QPersistentModelIndex();
    bool taken = false;
    // The hook runs only for presses on a cell; inCellClick_ makes EditCell defer for its
    // duration.
    if (cellClickHook_ && index.isValid()) {
        inCellClick_ = true;
        taken = cellClickHook_(this, index.row(), index.column(), at.x(), at.y());
        inCellClick_ = false;
    }
    if (taken)
        event->accept();
    else
        QTableWidget::mousePressEvent(event);
    // std::exchange clears the request before opening it, so it is used once.
    const QPersistentModelIndex pending = std::exchange(pendingEdit_, QPersistentModelIndex());
    if (pending.isValid())
        openEditor(pending);
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    const int columns = columnCount();
    // With no columns there is nothing to size, which also covers calls before any content is set.
    if (columns == 0)
        return;
    const QStringList entries = columnWidths_.split(QLatin1Char(','));
    // Percentages are of the viewport width, which excludes a shown vertical scroll bar.
    const int total = viewport()->width();

    // Entries: "N%" share of the width, "N" pixels, "*" or missing: an even
    // share of what is left; a width of 0 hides the column.
    QList<int> widths(columns, -1);
    int used = 0;
    int flexible = 0;
    for (int c = 0; c < columns; ++c) {
        // Entries past the end of the width text count as flexible.
        const QString entry = c < entries.size() ? entries.at(c).trimmed() : QString();
        bool ok = false;
        if (entry.endsWith(QLatin1Char('%'))) {
            const double percent = entry.chopped(1).trimmed().toDouble(&ok);
            // An entry that does not parse as a number stays at -1 and so is flexible too.
            if (ok)
                widths[c] = static_cast<int>(std::lround(total * percent / 100.0));
        } else if (!entry.isEmpty() && entry != QLatin1String("*")) {
            const double pixels = entry.toDouble(&ok);
            if (ok)
                widths[c] = static_cast<int>(std::lround(pixels));
        }
        if (widths[c] < 0)
            ++flexible;
        else
            used += widths[c];
    }
    // Example: viewport 400 and "50%,100,*": 200 and 100 are used, so the one flexible column gets
    // 100; when fixed widths reach or pass the viewport, flexible columns get 0 and are hidden.
    const int share = flexible > 0 ? qMax(0, total - used) / flexible : 0;
    for (int c = 0; c < columns; ++c) {
        const int width = widths[c] < 0 ? share : widths[c];
        // The hidden column keeps its previous width, since setColumnWidth is called only for
        // widths above 0.
        setColumnHidden(c, width == 0);
        if (width > 0)
            setColumnWidth(c, width);
    }
}

// --- TextField -------------------------------------------------------------

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
    , typingLimit_(QLineEdit::maxLength())
{
}

void TextField::setMaxLength(int limit)
{
    // The typing limit is kept apart from QLineEdit's, which may be higher while longer
    // program-written text is shown; e.g. 40 characters shown and a limit of 10 gives QLineEdit
    // 40.
    typingLimit_ = limit;
    // QLineEdit cuts its present text to a new limit: never below its length.
    QLineEdit::setMaxLength(qMax(limit, static_cast<int>(text().size())));
}

void TextField::setText(const QString& text)
{
    // A lower limit is set only once the new text is in, so the text it
    // replaces is not cut first (which would tell a change of its own).
    const int limit = qMax(typingLimit_, static_cast<int>(text.size()));
    if (limit > QLineEdit::maxLength())
        QLineEdit::setMaxLength(limit);
    QLineEdit::setText(text);
    if (limit < QLineEdit::maxLength())
        QLineEdit::setMaxLength(limit);
}

void TextField::AcceptFileDrop(const QString& typeName)
{
    // A type name is stored once however often it is given.
    if (!acceptedFileTypes_.contains(typeName))
        acceptedFileTypes_.append(typeName);
    setAcceptDrops(true);
}

bool TextField::carriesAcceptedFile(const QMimeData* item) const
{
    // Only local files are looked at, and one file of an accepted registered type is enough,
    // whatever else the drag carries.
    if (!item || acceptedFileTypes_.isEmpty() || !item->hasUrls())
        return false;
    for (const QUrl& url : item->urls()) {
        if (!url.isLocalFile())
            continue;
        // FileTypeOf searches only registered types, so a name given to AcceptFileDrop that no
        // registered type has never matches.
        const FileType* type = FileTypeOf(url.toLocalFile());
        if (type && acceptedFileTypes_.contains(type->name))
            return true;
    }
    return false;
}

void TextField::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without an accepted file go to QLineEdit, so text drops keep working.
    if (carriesAcceptedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void TextField::dragMoveEvent(QDragMoveEvent* event)
{
    // Repeats the dragEnterEvent test on every move, handing other drags to QLineEdit.
    if (carriesAcceptedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void TextField::dropEvent(QDropEvent* event)
{
    if (!carriesAcceptedFile(event->mimeData())) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The drop action is passed as its integer Qt::DropAction value.
    emit DropObject(this, event->mimeData(), static_cast<int>(event->dropAction()));
}
