// The window's own control kinds: the list box set up from one text with its
// user-only cell change event, the built-in parameter set, ovals, the
// canvas, the busy wheel, the label's mouse events and the text field's
// length limit.
#include "app/Controls.h"
#include "maintenance/BuiltInParameterSet.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QtTest>

#include <memory>

using Rows = QList<QStringList>;

namespace {

// A widget that records the mouse presses that reach it.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

QPoint cellCentre(ListBox& list, int row, int column)
{
    return list.visualRect(list.model()->index(row, column)).center();
}

QWidget* editorOf(ListBox& list, int row, int column)
{
    return list.indexWidget(list.model()->index(row, column));
}

QLineEdit* lineEditorOf(ListBox& list, int row, int column)
{
    return qobject_cast<QLineEdit*>(editorOf(list, row, column));
}

// A double click as the platform delivers it: press, release, double click.
void doubleClick(ListBox& list, int row, int column)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
}

}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void splitInitialValue_data();
    void splitInitialValue();
    void initialValueReplacesTheContent();
    void initialValueWithoutHeadings();
    void columnWidths_data();
    void columnWidths();
    void cellTextChangeComesOnlyFromTheUser();
    void cellClickHookRunsBeforeTheListsOwnHandling();
    void editableCellsAndColumnAlignment();
    void onlyEditableColumnsOpenAnEditorForTheUser();
    void builtInParameterSetText();
    void ovalPaintsItsColours();
    void canvasShowsItsBackdropAtTopLeft();
    void busyWheelTurnsOnlyWhileShown();
    void labelMouseEvents();
    void textFieldLimitBoundsTypingOnly_data();
    void textFieldLimitBoundsTypingOnly();
};

void TestControls::splitInitialValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("empty") << QString() << Rows{};
    QTest::newRow("one cell") << "a" << Rows{{"a"}};
    QTest::newRow("tabs split cells") << "a\tb\tc" << Rows{{"a", "b", "c"}};
    QTest::newRow("CR LF") << "a\tb\r\nc\td" << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("CR alone") << "a\rb" << Rows{{"a"}, {"b"}};
    QTest::newRow("LF alone") << "a\nb" << Rows{{"a"}, {"b"}};
    QTest::newRow("mixed breaks") << "a\r\nb\rc\nd" << Rows{{"a"}, {"b"}, {"c"}, {"d"}};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("final break adds no row") << "a\r\nb\r\n" << Rows{{"a"}, {"b"}};
    QTest::newRow("empty line in between") << "a\r\n\r\nb" << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("empty cells kept") << "\ta\t\tb\t" << Rows{{"", "a", "", "b", ""}};
    QTest::newRow("blanks kept") << " a \t b " << Rows{{" a ", " b "}};
}

void TestControls::splitInitialValue()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QCOMPARE(ListBox::SplitInitialValue(text), rows);
}

void TestControls::initialValueReplacesTheContent()
{
    ListBox list;
    list.setColumnCount(3);
    list.SetHasHeading(true);
    list.SetInitialValue(QStringLiteral("H1\tH2\tH3\r\na\tb\tc\r\nd\te\tf\tdropped\r\ng"));
    QCOMPARE(list.columnCount(), 3);
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.horizontalHeaderItem(0)->text(), QStringLiteral("H1"));
    QCOMPARE(list.horizontalHeaderItem(2)->text(), QStringLiteral("H3"));
    QCOMPARE(list.CellText(1, 2), QStringLiteral("f"));
    QCOMPARE(list.CellText(2, 0), QStringLiteral("g"));
    QCOMPARE(list.CellText(2, 1), QString());  // cells a line does not carry start empty
    QVERIFY(list.item(2, 2));

    // A second value replaces rows and headings.
    list.SetInitialValue(QStringLiteral("X\tY\nonly"));
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.horizontalHeaderItem(0)->text(), QStringLiteral("X"));
    QCOMPARE(list.horizontalHeaderItem(2)->text(), QString());
    QCOMPARE(list.CellText(0, 0), QStringLiteral("only"));
    QCOMPARE(list.InitialValue(), QStringLiteral("X\tY\nonly"));
}

void TestControls::initialValueWithoutHeadings()
{
    // Headings off: the first line is a row. No column count set: the widest
    // line sets it.
    ListBox list;
    list.SetHasHeading(false);
    QVERIFY(list.horizontalHeader()->isHidden());
    list.SetInitialValue(QStringLiteral("a\r\nb\tc\td"));
    QCOMPARE(list.columnCount(), 3);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.CellText(0, 0), QStringLiteral("a"));
    QCOMPARE(list.CellText(1, 2), QStringLiteral("d"));
}

void TestControls::columnWidths_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("widths");
    // Per column: "hidden", "N%" of the visible width, "Npx", or "rest" (an
    // even share of what the others leave).
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("settings list") << 9 << "0, 0, 65%,0,0,0,0,10%,25%"
                                   << QStringList{"hidden", "hidden", "65%", "hidden", "hidden",
                                                  "hidden", "hidden", "10%", "25%"};
    QTest::newRow("value table") << 3 << "50%,15%,35%" << QStringList{"50%", "15%", "35%"};
    QTest::newRow("pixels and a share") << 3 << "100, *, 0" << QStringList{"100px", "rest", "hidden"};
    QTest::newRow("missing entries share the rest") << 3 << "20%" << QStringList{"20%", "rest", "rest"};
}

void TestControls::columnWidths()
{
    QFETCH(int, columns);
    QFETCH(QString, widths);
    QFETCH(QStringList, expected);

    ListBox list;
    list.setColumnCount(columns);
    list.resize(400, 300);
    list.SetColumnWidths(widths);
    QCOMPARE(list.ColumnWidths(), widths);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    for (int size : {400, 600}) {
        list.resize(size, 300);
        QCoreApplication::processEvents();
        const int total = list.viewport()->width();
        int taken = 0;
        int shares = 0;
        for (const QString& e : expected) {
            if (e.endsWith(QLatin1Char('%')))
                taken += total * e.chopped(1).toInt() / 100;
            else if (e.endsWith(QLatin1String("px")))
                taken += e.chopped(2).toInt();
            else if (e == QLatin1String("rest"))
                ++shares;
        }
        for (int c = 0; c < columns; ++c) {
            const QString& e = expected.at(c);
            QCOMPARE(list.isColumnHidden(c), e == QLatin1String("hidden"));
            int want = 0;
            if (e.endsWith(QLatin1Char('%')))
                want = total * e.chopped(1).toInt() / 100;
            else if (e.endsWith(QLatin1String("px")))
                want = e.chopped(2).toInt();
            else if (e == QLatin1String("rest"))
                want = (total - taken) / shares;
            else
                continue;
            QVERIFY2(qAbs(list.columnWidth(c) - want) <= 1,
                     qPrintable(QStringLiteral("width %1, column %2: %3 instead of %4")
                                    .arg(size).arg(c).arg(list.columnWidth(c)).arg(want)));
        }
    }
}

void TestControls::cellTextChangeComesOnlyFromTheUser()
{
    ListBox list;
    list.setColumnCount(3);
    list.SetColumnEditable(1, true);
    QSignalSpy changes(&list, &ListBox::CellTextChange);

    // The program's own writes raise nothing.
    list.SetInitialValue(QStringLiteral("A\tB\tC\r\n1\t2\t3\r\n4\t5\t6"));
    list.item(0, 1)->setText(QStringLiteral("20"));
    list.setItem(1, 0, new QTableWidgetItem(QStringLiteral("40")));
    list.item(1, 1)->setFont(QFont(QStringLiteral("Sans"), 12, QFont::Bold));
    list.model()->setData(list.model()->index(1, 2), QStringLiteral("60"));
    QVERIFY(list.SetCellText(1, 2, QStringLiteral("61")));
    QCOMPARE(changes.count(), 0);

    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // A handler that writes cells (as the settings list does: the bold mark
    // of the edited cell itself) raises nothing further and does not throw
    // away what the user is typing.
    connect(&list, &ListBox::CellTextChange, this, [&list](ListBox*, int row, int column) {
        list.item(row, 2)->setText(QStringLiteral("seen"));
        if (!list.item(row, column))
            list.setItem(row, column, new QTableWidgetItem);
        QFont bold = list.item(row, column)->font();
        bold.setBold(true);
        list.item(row, column)->setFont(bold);
    });

    // The user edits cell (1, 1): each typed key raises the event while the
    // editor is still open; confirming raises nothing more.
    list.setCurrentCell(1, 1);
    list.edit(list.model()->index(1, 1));
    QLineEdit* editor = lineEditorOf(list, 1, 1);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("77"));
    QCOMPARE(changes.count(), 2);
    for (const QList<QVariant>& change : changes) {
        QCOMPARE(change.at(0).value<ListBox*>(), &list);
        QCOMPARE(change.at(1).toInt(), 1);
        QCOMPARE(change.at(2).toInt(), 1);
    }
    QCOMPARE(editor->text(), QStringLiteral("77"));
    QVERIFY(list.item(1, 1)->font().bold());
    QCOMPARE(list.CellText(1, 1), QStringLiteral("5"));  // the editor puts the text in on confirming
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!lineEditorOf(list, 1, 1));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(list.CellText(1, 1), QStringLiteral("77"));
    QCOMPARE(list.CellText(1, 2), QStringLiteral("seen"));

    // Opening and confirming without a change raises nothing; the program's
    // text written into an open editor raises nothing either.
    list.edit(list.model()->index(1, 1));
    editor = lineEditorOf(list, 1, 1);
    QVERIFY(editor);
    editor->setText(QStringLiteral("program"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!lineEditorOf(list, 1, 1));
    QCOMPARE(changes.count(), 2);

    // A paste and a deletion are changes too, and a cell that held no item
    // yet counts like any other.
    delete list.takeItem(0, 1);
    list.item(0, 2)->setText(QStringLiteral("x"));
    list.edit(list.model()->index(0, 1));
    editor = lineEditorOf(list, 0, 1);
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    editor->paste();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(changes.count(), 4);
    QCOMPARE(changes.at(3).at(1).toInt(), 0);
    QCOMPARE(changes.at(3).at(2).toInt(), 1);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list.CellText(0, 1), QStringLiteral("1"));
}

void TestControls::cellClickHookRunsBeforeTheListsOwnHandling()
{
    ListBox list;
    list.setColumnCount(3);
    list.SetInitialValue(QStringLiteral("A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n7\t8\t9"));
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // A hook that opens another cell's editor, as the settings list does:
    // the editor stays open after the list has selected the clicked row.
    QList<QList<int>> clicks;
    bool take = false;
    list.SetCellClickHook([&](ListBox* sender, int row, int column, int x, int y) {
        clicks.append({row, column, x, y});
        sender->EditCell(row, 2);
        return take;
    });
    const QPoint at = cellCentre(list, 1, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicks, (QList<QList<int>>{{1, 0, at.x(), at.y()}}));
    QVERIFY(editorOf(list, 1, 2));
    QVERIFY(list.selectionModel()->isRowSelected(1, QModelIndex()));

    // Clicking another row closes the open editor (keeping its text) and
    // opens the one of that row.
    lineEditorOf(list, 1, 2)->setText(QStringLiteral("typed"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 2, 1));
    QTRY_VERIFY(!editorOf(list, 1, 2));
    QVERIFY(editorOf(list, 2, 2));
    QCOMPARE(list.CellText(1, 2), QStringLiteral("typed"));
    QVERIFY(list.selectionModel()->isRowSelected(2, QModelIndex()));

    // A hook that takes the press stops the list's own handling: the row
    // is not selected, yet the hook's editing still happens.
    take = true;
    list.clearSelection();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 1));
    QVERIFY(editorOf(list, 0, 2));
    QVERIFY(!list.selectionModel()->isRowSelected(0, QModelIndex()));
}

void TestControls::onlyEditableColumnsOpenAnEditorForTheUser()
{
    ListBox list;
    list.setColumnCount(2);
    list.SetInitialValue(QStringLiteral("A\tB\r\n1\t2"));
    list.SetColumnEditable(1, true);
    QVERIFY(list.ColumnEditable(1));
    QVERIFY(!list.ColumnEditable(0));
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    doubleClick(list, 0, 0);
    QVERIFY(!editorOf(list, 0, 0));
    doubleClick(list, 0, 1);
    QVERIFY(editorOf(list, 0, 1));

    QTest::keyClick(editorOf(list, 0, 1), Qt::Key_Escape);
    QTRY_VERIFY(!editorOf(list, 0, 1));
    list.SetColumnEditable(1, false);
    doubleClick(list, 0, 1);
    QVERIFY(!editorOf(list, 0, 1));

    // The program may still open an editor on any cell.
    list.edit(list.model()->index(0, 0));
    QVERIFY(editorOf(list, 0, 0));
}

void TestControls::editableCellsAndColumnAlignment()
{
    ListBox list;
    list.setColumnCount(2);
    list.SetColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list.SetInitialValue(QStringLiteral("A\tB\r\n1\t2\r\n3\t4"));
    list.SetCellEditable(1, 1, true);
    QVERIFY(list.CellEditable(1, 1));
    QVERIFY(!list.CellEditable(0, 1));
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    doubleClick(list, 0, 1);
    QVERIFY(!editorOf(list, 0, 1));
    doubleClick(list, 1, 1);
    QVERIFY(editorOf(list, 1, 1));

    // The alignment holds for the cells there were and for new ones.
    QCOMPARE(list.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    delete list.takeItem(0, 1);
    QVERIFY(list.SetCellText(0, 1, QStringLiteral("new")));
    QCOMPARE(list.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(list.item(0, 0)->textAlignment(), QTableWidgetItem().textAlignment());
    // Writing the text a cell already holds is no change.
    QVERIFY(!list.SetCellText(0, 1, QStringLiteral("new")));
    QVERIFY(!list.SetCellText(5, 1, QStringLiteral("outside")));
}

void TestControls::builtInParameterSetText()
{
    const QString text = BuiltInParameterSet();
    QVERIFY(!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')));
    // CR LF between rows and no other line break.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 24);
    for (const QString& line : lines) {
        QVERIFY(!line.contains(QLatin1Char('\r')));
        QVERIFY(!line.contains(QLatin1Char('\n')));
    }
    QCOMPARE(lines.at(0), QStringLiteral("Adresse\tNom\tDescription\tMin\tMax\tDefaut\tUnit\u00e9\tValue\tReal value"));
    for (int i = 1; i < lines.size(); ++i)
        QCOMPARE(lines.at(i).split(QLatin1Char('\t')).size(), 7);

    QStringList ids;
    for (int i = 1; i < lines.size(); ++i)
        ids.append(lines.at(i).section(QLatin1Char('\t'), 0, 0));
    QCOMPARE(ids, QStringList({"29", "30", "31", "33", "37", "34", "35", "36", "74", "75", "76", "77", "41", "42",
                               "44", "45", "47", "48", "38", "70", "62", "98", "62"}));
    QCOMPARE(lines.at(9), QStringLiteral("74\tCHA_SelectionMPPTHydroUS\tSelection du mode MPPT pour "
                                         "l'hydrog\u00e9n\u00e9rateur\t0\t3\t5\t-"));
    QCOMPARE(lines.at(21), QStringLiteral("62\tSYS_TemperatureMaxUS\tMax box internal temperature\t0\t1000\t800\t0,1\u00b0C"));
    QCOMPARE(lines.at(21), lines.at(23));
    QCOMPARE(lines.at(5), QStringLiteral("37\tCHA_PChargeBattMaxUS\tPuissance maximale acceptable en sortie du "
                                         "chargeur en W\t0\t800\t600\tW"));

    // As UTF-8 the accented letters take two bytes each.
    const QByteArray utf8 = text.toUtf8();
    QVERIFY(utf8.contains("Unit\xc3\xa9"));
    QVERIFY(utf8.contains("0,1\xc2\xb0" "C"));
}

void TestControls::ovalPaintsItsColours()
{
    Oval oval;
    QCOMPARE(oval.metaObject()->inherits(&QProgressBar::staticMetaObject), false);
    oval.setProperty("fillColor", QColor(0xFF, 0x66, 0x66));
    oval.setProperty("borderColor", QColor(0, 0, 255));
    oval.setProperty("borderThickness", 3);
    QCOMPARE(oval.FillColor(), QColor(0xFF, 0x66, 0x66));
    QCOMPARE(oval.property("borderColor").value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(oval.BorderThickness(), 3);

    oval.resize(40, 40);
    QImage image(oval.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    oval.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(20, 20), QColor(0xFF, 0x66, 0x66));  // inside
    QCOMPARE(image.pixelColor(20, 1), QColor(0, 0, 255));          // the border at the top
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0);                   // outside the ellipse

    oval.SetFillColor(QColor(0xFF, 0xCC, 0x66));
    image.fill(Qt::transparent);
    oval.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(20, 20), QColor(0xFF, 0xCC, 0x66));
}

void TestControls::canvasShowsItsBackdropAtTopLeft()
{
    QPixmap picture(10, 6);
    picture.fill(QColor(10, 200, 30));
    Canvas canvas;
    canvas.resize(30, 20);
    canvas.SetBackdrop(picture);
    QCOMPARE(canvas.Backdrop().cacheKey(), picture.cacheKey());

    QImage image(canvas.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(0, 0), QColor(10, 200, 30));
    QCOMPARE(image.pixelColor(9, 5), QColor(10, 200, 30));
    QVERIFY(image.pixelColor(15, 10) != QColor(10, 200, 30));
}

void TestControls::busyWheelTurnsOnlyWhileShown()
{
    BusyWheel wheel;
    QVERIFY(!qobject_cast<QProgressBar*>(static_cast<QWidget*>(&wheel)));
    wheel.resize(43, 32);
    QVERIFY(!wheel.Spinning());

    auto picture = [&wheel] { return wheel.grab().toImage(); };
    const QImage before = picture();
    wheel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wheel));
    QVERIFY(wheel.Spinning());
    const int step = wheel.Step();
    QTRY_VERIFY(wheel.Step() != step);
    QVERIFY(picture() != before);  // what it paints turns with it

    wheel.hide();
    QVERIFY(!wheel.Spinning());
    const int stopped = wheel.Step();
    QTest::qWait(3 * BusyWheel::kStepMs);
    QCOMPARE(wheel.Step(), stopped);
}

void TestControls::labelMouseEvents()
{
    PressRecorder parent;
    parent.resize(200, 100);
    auto* label = new Label(&parent);
    label->setGeometry(10, 10, 100, 30);
    label->setText(QStringLiteral("Download drivers"));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QSignalSpy entered(label, &Label::MouseEnter);
    QSignalSpy left(label, &Label::MouseExit);
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(label, &enter);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0).at(0).value<Label*>(), label);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QCOMPARE(left.count(), 1);

    // Without a hook, or with one that returns false, the press goes on to
    // the parent; a hook that returns true keeps it.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(4, 6));
    QCOMPARE(parent.presses, 1);
    QList<QPoint> seen;
    bool take = false;
    label->SetMouseDownHook([&](Label* sender, int x, int y) {
        if (sender == label)
            seen.append(QPoint(x, y));
        return take;
    });
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(4, 6));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(parent.presses, 2);
    take = true;
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(9, 3));
    QCOMPARE(parent.presses, 2);
    QCOMPARE(seen, QList<QPoint>({QPoint(7, 8), QPoint(9, 3)}));
}

void TestControls::textFieldLimitBoundsTypingOnly_data()
{
    QTest::addColumn<int>("written");      // length of the program's text
    QTest::addColumn<int>("afterTyping");  // its length once "abc" is typed at its end

    QTest::newRow("empty") << 0 << 3;
    QTest::newRow("one under the limit") << 299 << 300;
    QTest::newRow("at the limit") << 300 << 300;
    QTest::newRow("over the limit") << 340 << 340;
}

void TestControls::textFieldLimitBoundsTypingOnly()
{
    QFETCH(int, written);
    QFETCH(int, afterTyping);

    TextField field;
    field.setMaxLength(300);
    field.setText(QString(320, QLatin1Char('o')));
    QSignalSpy changed(&field, &QLineEdit::textChanged);

    // The program's write is kept whole, told as one change.
    const QString text(written, QLatin1Char('p'));
    field.setText(text);
    QCOMPARE(field.text(), text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), text);
    QCOMPARE(field.maxLength(), 300);
    QCOMPARE(field.property("maxLength").toInt(), 300);

    // Typing stops at the limit and does not lengthen a longer text.
    QTest::keyClicks(&field, QStringLiteral("abc"));
    QCOMPARE(field.text().size(), afterTyping);
    QVERIFY(field.text().startsWith(text));

    // A new limit does not cut the text either.
    field.setText(text);
    field.setMaxLength(10);
    QCOMPARE(field.text(), text);
    QCOMPARE(field.maxLength(), 10);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
