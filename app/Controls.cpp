#include "Controls.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {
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
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

// --- BusyWheel -------------------------------------------------------------

BusyWheel::BusyWheel(QWidget* parent)
    : QWidget(parent)
    , clock_(new QTimer(this))
{
    clock_->setInterval(kStepMs);
    connect(clock_, &QTimer::timeout, this, &BusyWheel::advance);
    // The wheel paints every pixel of its bounds itself (background first),
    // so a turn repaints only the wheel and not the widgets beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool BusyWheel::Spinning() const
{
    return clock_->isActive();
}

void BusyWheel::advance()
{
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
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2.0 - 1.0;
    const qreal inner = outer * 0.45;
    const qreal thickness = qMax<qreal>(1.5, side / 10.0);
    painter.translate(width() / 2.0, height() / 2.0);
    QColor color = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The bright spoke is the current step; those behind it fade out.
        const int behind = (step_ - i + kSpokes) % kSpokes;
        color.setAlphaF(1.0 - 0.85 * behind / (kSpokes - 1));
        painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2.0 * kPi * i / kSpokes - kPi / 2.0;
        painter.drawLine(QPointF(inner * std::cos(angle), inner * std::sin(angle)),
                         QPointF(outer * std::cos(angle), outer * std::sin(angle)));
    }
}

// --- ListBox ---------------------------------------------------------------

ListBox::ListBox(QWidget* parent)
    : QTableWidget(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setGridStyle(Qt::DotLine);
    setShowGrid(true);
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
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionsMovable(false);
    connect(model(), &QAbstractItemModel::dataChanged, this, &ListBox::onDataChanged);
    // The vertical scroll bar coming or going changes the width to share.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { applyColumnWidths(); });
}

QList<QStringList> ListBox::SplitInitialValue(const QString& text)
{
    QList<QStringList> rows;
    QString line;
    auto endRow = [&] {
        rows.append(line.split(QLatin1Char('\t')));
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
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
    if (headingsVisible_ && !rows.isEmpty())
        headings = rows.takeFirst();

    if (columnCount() == 0) {
        qsizetype widest = headings.size();
        for (const QStringList& cells : rows)
            widest = qMax(widest, cells.size());
        setColumnCount(static_cast<int>(widest));
    }
    const int columns = columnCount();

    clearContents();
    setRowCount(0);
    if (headingsVisible_) {
        headings = headings.mid(0, columns);
        while (headings.size() < columns)
            headings.append(QString());
        setHorizontalHeaderLabels(headings);
    }
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < columns; ++c)
            setItem(r, c, new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString()));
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

QString ListBox::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only triggers from the user are limited to editable columns; the
    // program's own edit() comes with every trigger.
    if (trigger != AllEditTriggers && trigger != NoEditTriggers && index.isValid()
        && !editableColumns_.contains(index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void ListBox::commitData(QWidget* editor)
{
    // The editor writes the user's text into the model, which reports the
    // cell only when its text changed; collect those cells and raise
    // CellTextChange once the write is over, so that writes made by a
    // CellTextChange handler raise nothing.
    committedCells_.clear();
    inUserCommit_ = true;
    QTableWidget::commitData(editor);
    inUserCommit_ = false;
    const QList<QPersistentModelIndex> cells = std::exchange(committedCells_, {});
    for (const QPersistentModelIndex& cell : cells)
        if (cell.isValid())
            emit CellTextChange(this, cell.row(), cell.column());
}

void ListBox::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!inUserCommit_)
        return;
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
        for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
            const QPersistentModelIndex cell(model()->index(r, c));
            if (!committedCells_.contains(cell))
                committedCells_.append(cell);
        }
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    const int columns = columnCount();
    if (columns == 0)
        return;
    const QStringList entries = columnWidths_.split(QLatin1Char(','));
    const int total = viewport()->width();

    // Entries: "N%" share of the width, "N" pixels, "*" or missing: an even
    // share of what is left; a width of 0 hides the column.
    QList<int> widths(columns, -1);
    int used = 0;
    int flexible = 0;
    for (int c = 0; c < columns; ++c) {
        const QString entry = c < entries.size() ? entries.at(c).trimmed() : QString();
        bool ok = false;
        if (entry.endsWith(QLatin1Char('%'))) {
            const double percent = entry.chopped(1).trimmed().toDouble(&ok);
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
    const int share = flexible > 0 ? qMax(0, total - used) / flexible : 0;
    for (int c = 0; c < columns; ++c) {
        const int width = widths[c] < 0 ? share : widths[c];
        setColumnHidden(c, width == 0);
        if (width > 0)
            setColumnWidth(c, width);
    }
}

// --- TextField -------------------------------------------------------------

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
}
