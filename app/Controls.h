// Control kinds of the window that Qt does not offer as such: labels with
// mouse events, ovals, the logo canvas, the busy wheel, list boxes set up from
// one text and text fields with an open event.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QList>
#include <QMimeData>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <functional>

class QTimer;

// A text label. Raises Open once the window has built all its controls,
// MouseEnter and MouseExit as the pointer crosses it, and asks its mouse-down
// hook on a press: a hook returning true takes the press, false (or no hook)
// lets it go on to the parent.
class Label : public QLabel {
    Q_OBJECT
public:
    using MouseDownHook = std::function<bool(Label* sender, int x, int y)>;

    explicit Label(QWidget* parent = nullptr);

    void SetMouseDownHook(MouseDownHook hook) { mouseDownHook_ = std::move(hook); }

    // Text colour of the label (the foreground of its palette).
    QColor TextColor() const;
    void SetTextColor(const QColor& color);

signals:
    void Open(Label* sender);
    void MouseEnter(Label* sender);
    void MouseExit(Label* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MouseDownHook mouseDownHook_;
};

// A plain surface showing its backdrop picture at its top left corner.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    QPixmap Backdrop() const { return backdrop_; }
    void SetBackdrop(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
};

// An ellipse filling the control's bounds, with a fill colour and a border.
class Oval : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(QColor borderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int borderThickness READ BorderThickness WRITE SetBorderThickness)
public:
    explicit Oval(QWidget* parent = nullptr);

    QColor FillColor() const { return fillColor_; }
    void SetFillColor(const QColor& color);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& color);
    int BorderThickness() const { return borderThickness_; }
    void SetBorderThickness(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fillColor_ = Qt::white;
    QColor borderColor_ = Qt::black;
    int borderThickness_ = 1;
};

// An indeterminate progress indicator: a ring of spokes whose bright spoke
// turns while the wheel is shown. Its clock runs only while it is visible.
class BusyWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;

    explicit BusyWheel(QWidget* parent = nullptr);

    // Index of the bright spoke, 0 to kSpokes - 1.
    int Step() const { return step_; }
    bool Spinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void advance();

    QTimer* clock_;
    int step_ = 0;
};

// A multi-column list. Set up like a classic list box: headings on or off,
// column widths as one text ("50%,15%,35%": percent of the list's width,
// plain numbers are pixels, 0 hides the column), and an initial value text
// that replaces the whole content. Cells are read-only unless their column or
// the cell itself is made editable.
//
// CellTextChange comes only from the user's editing: once for each change of
// the editor's text (each typed key, a paste, an undo), while the editor is
// still open. The program's own writes (SetInitialValue, setItem, item text
// and font changes) never raise it.
//
// A press on a cell first asks the cell-click hook (row, column, position in
// the viewport): a hook returning true takes the press, false (or no hook)
// lets the list select and make the cell current as usual. An EditCell() made
// by the hook opens its editor once the list's own handling is over, so that
// handling does not close it again.
class ListBox : public QTableWidget {
    Q_OBJECT
public:
    using CellClickHook = std::function<bool(ListBox* sender, int row, int column, int x, int y)>;

    explicit ListBox(QWidget* parent = nullptr);

    using QTableWidget::edit;

    // Splits an initial value text into rows of cells: a row ends at CR LF,
    // CR or LF; a tab separates two cells. A line break at the very end ends
    // the last row and starts no empty one; an empty text has no row.
    static QList<QStringList> SplitInitialValue(const QString& text);

    bool HasHeading() const { return headingsVisible_; }
    void SetHasHeading(bool visible);

    QString ColumnWidths() const { return columnWidths_; }
    void SetColumnWidths(const QString& widths);

    // Replaces the whole content by `text` (see SplitInitialValue). With
    // headings on, its first line gives the headings. The column count stays
    // as set; when it is 0 the widest line sets it. Cells a line does not
    // carry start empty; cells beyond the last column are dropped.
    QString InitialValue() const { return initialValue_; }
    void SetInitialValue(const QString& text);

    // Whether the user may edit the cells of `column` (double click, F2, or
    // a click on a selected cell). The program's own edit() call opens an
    // editor on any cell.
    bool ColumnEditable(int column) const { return editableColumns_.contains(column); }
    void SetColumnEditable(int column, bool editable);

    // The same for one cell, whatever its column says (until the next
    // initial value replaces the cells).
    bool CellEditable(int row, int column) const;
    void SetCellEditable(int row, int column, bool editable);

    // Alignment of the texts of `column`, for its present and future cells.
    void SetColumnAlignment(int column, Qt::Alignment alignment);

    // Text of a cell; empty for a cell that holds no item.
    QString CellText(int row, int column) const;

    // Sets the text of a cell (creating its item when needed) only when it
    // differs from the text it holds. True when the text changed.
    bool SetCellText(int row, int column, const QString& text);

    // Opens the editor of a cell, closing (and committing) another open one.
    void EditCell(int row, int column);

    void SetCellClickHook(CellClickHook hook) { cellClickHook_ = std::move(hook); }

signals:
    void Open(ListBox* sender);
    void CellTextChange(ListBox* sender, int row, int column);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ListBoxDelegate;

    void applyColumnWidths();
    void openEditor(const QModelIndex& index);
    void editorOpened(QWidget* editor, const QModelIndex& index);

    bool headingsVisible_ = true;
    QString columnWidths_;
    QString initialValue_;
    QSet<int> editableColumns_;
    QSet<QPair<int, int>> editableCells_;
    QHash<int, Qt::Alignment> columnAlignments_;
    CellClickHook cellClickHook_;
    bool inCellClick_ = false;
    QPersistentModelIndex pendingEdit_;
    QPointer<QWidget> openEditor_;
    QPersistentModelIndex openEditorIndex_;
};

// A single-line text field with an open event. Its length limit bounds what
// the user types only: the program's own writes through this class (setText)
// are kept whole. QLineEdit cuts every write to its own limit, so the field
// gives it the larger of the typing limit and the length of the text the
// program last wrote: typing cannot make the text longer than both.
class TextField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
public:
    explicit TextField(QWidget* parent = nullptr);

    // The limit on typing, in characters.
    int maxLength() const { return typingLimit_; }
    void setMaxLength(int limit);

    // Lets files of the registered file type named `typeName` be dropped on
    // the field: a drag that carries such a file is accepted, and its drop
    // raises DropObject with the dragged item instead of inserting text.
    void AcceptFileDrop(const QString& typeName);

public slots:
    // Sets the text whole, however long.
    void setText(const QString& text);

signals:
    void Open(TextField* sender);
    void DropObject(TextField* sender, const QMimeData* item, int action);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool carriesAcceptedFile(const QMimeData* item) const;

    int typingLimit_;
    QStringList acceptedFileTypes_;
};
