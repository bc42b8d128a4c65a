#include "ColourOptionsScreen.h"
#include "Colours.h"
#include "Dialogs.h"
#include "Settings.h"
#include "SkinEngine.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

const QColor background(10, 20, 30);
const QColor text(200, 210, 220);

QString writeSkin(const TestFolder &folder, const QString &name, const QByteArray &body)
{
    folder.writeFile(name, body);
    return folder.filePath(name);
}

QString goodSkin(const TestFolder &folder)
{
    folder.writeFile("plain.qss", "QPushButton { padding: 4px; }");
    return writeSkin(folder,
                     "test.skn",
                     "[Skin]\nBackground=#0a141e\nText=#c8d2dc\nStyleSheet=plain.qss\n");
}

template<typename Widget>
Widget *add(QWidget *screen, const char *name)
{
    auto *control = new Widget(screen);
    control->setObjectName(QLatin1String(name));
    return control;
}

// WCAG's contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
               + 0.0722 * channel(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The first opaque pixel of a button's picture.
QColor iconColour(const QPushButton *button)
{
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() == 255)
                return image.pixelColor(x, y);
        }
    }
    return {};
}

} // namespace

class TestColours : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SkinEngine::instance().reset(); }
    void eachKindOfControl_data();
    void eachKindOfControl();
    void buttonKeepsItsTextColour();
    void dressedAgainByAnotherSkin();
    void skinFileFailures_data();
    void skinFileFailures();
    void shippedSkinsLoad();
    void shippedSkinsAreReadable_data();
    void shippedSkinsAreReadable();
    void colourOptions();
};

void TestColours::eachKindOfControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("textRole");
    QTest::addColumn<int>("backgroundRole");
    QTest::addRow("frame") << "fraBox" << int(QPalette::WindowText) << int(QPalette::Window);
    QTest::addRow("date picker") << "dtpDate" << int(QPalette::Text) << int(QPalette::Base);
    QTest::addRow("drop-down list") << "cmbList" << int(QPalette::Text) << int(QPalette::Base);
    QTest::addRow("label") << "lblName" << int(QPalette::WindowText) << int(QPalette::Window);
    QTest::addRow("check box") << "chkFlag" << int(QPalette::WindowText) << int(QPalette::Window);
    QTest::addRow("option button")
        << "optOne" << int(QPalette::WindowText) << int(QPalette::Window);
    QTest::addRow("text box") << "txtName" << int(QPalette::Text) << int(QPalette::Base);
    QTest::addRow("grid") << "grdRows" << int(QPalette::Text) << int(QPalette::Base);
}

void TestColours::eachKindOfControl()
{
    QFETCH(QString, name);
    QFETCH(int, textRole);
    QFETCH(int, backgroundRole);
    TestFolder folder;
    SkinEngine::instance().load(goodSkin(folder));

    QWidget screen;
    add<QGroupBox>(&screen, "fraBox");
    add<QDateEdit>(&screen, "dtpDate");
    add<QComboBox>(&screen, "cmbList");
    add<QLabel>(&screen, "lblName");
    add<QCheckBox>(&screen, "chkFlag");
    add<QRadioButton>(&screen, "optOne");
    add<QLineEdit>(&screen, "txtName");
    add<QTableView>(&screen, "grdRows");
    ApplyColours(&screen);

    const QWidget *control = screen.findChild<QWidget *>(name);
    QCOMPARE(control->palette().color(QPalette::ColorRole(textRole)), text);
    QCOMPARE(control->palette().color(QPalette::ColorRole(backgroundRole)), background);
    QCOMPARE(screen.palette().color(QPalette::Window), background);
    QCOMPARE(screen.styleSheet(), QStringLiteral("QPushButton { padding: 4px; }"));
    QVERIFY(screen.findChildren<QLabel *>().size() == 1); // no copies laid over labels
}

void TestColours::buttonKeepsItsTextColour()
{
    TestFolder folder;
    SkinEngine::instance().load(goodSkin(folder));
    QWidget screen;
    auto *button = add<QPushButton>(&screen, "cmdSave");
    auto *heading = add<QLabel>(&screen, "lblHeading");
    setKeepOwnColours(heading);
    auto *status = add<QStatusBar>(&screen, "status");
    auto *panel = new QLabel("CAPS", status);
    const QColor buttonText = button->palette().color(QPalette::ButtonText);
    const QColor headingText = heading->palette().color(QPalette::WindowText);
    ApplyColours(&screen);
    QCOMPARE(button->palette().color(QPalette::Button), background);
    QCOMPARE(button->palette().color(QPalette::ButtonText), buttonText);
    QCOMPARE(heading->palette().color(QPalette::WindowText), headingText);
    QVERIFY(panel->palette().color(QPalette::WindowText) != text);
}

// A screen dressed by a skin with a style sheet, then by one without (a skin changed while the
// screen is open), shows the second skin's colours, also where the first one's sheet painted.
void TestColours::dressedAgainByAnotherSkin()
{
    TestFolder folder;
    folder.writeFile("dark.qss", "QAbstractItemView, QLineEdit { background-color: #1f2225; }");
    const QString dark
        = writeSkin(folder,
                    "dark.skn",
                    "[Skin]\nBackground=#2b2f33\nText=#e8e6e3\nStyleSheet=dark.qss\n");
    const QString light = writeSkin(folder,
                                    "light.skn",
                                    "[Skin]\nBackground=#ece9d8\nText=#000000\n");
    QWidget screen;
    auto *grid = add<QTableView>(&screen, "grdRows");
    auto *box = add<QLineEdit>(&screen, "txtName");
    screen.resize(300, 200);
    grid->setGeometry(0, 0, 200, 100);
    box->setGeometry(0, 120, 200, 30);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const auto shownColour = [](QWidget *control) {
        return control->grab().toImage().pixelColor(control->width() / 2, control->height() / 2);
    };
    SkinEngine::instance().load(dark);
    ApplyColours(&screen);
    QCOMPARE(shownColour(grid), QColor("#1f2225"));
    SkinEngine::instance().load(light);
    ApplyColours(&screen);
    QCOMPARE(shownColour(grid), QColor("#ece9d8"));
    QCOMPARE(shownColour(box), QColor("#ece9d8"));
}

void TestColours::skinFileFailures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addRow("missing") << QByteArray() << "" << 53;
    QTest::addRow("no colours") << QByteArray("[Skin]\nName=Empty\n") << "empty.skn" << 321;
    QTest::addRow("bad colour") << QByteArray("[Skin]\nBackground=#zz\nText=#000\n") << "bad.skn"
                                << 321;
    QTest::addRow("missing style sheet")
        << QByteArray("[Skin]\nBackground=#fff\nText=#000\nStyleSheet=none.qss\n") << "sheet.skn"
        << 53;
}

void TestColours::skinFileFailures()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(int, number);
    TestFolder folder;
    SkinEngine::instance().load(goodSkin(folder));
    const QString path = name.isEmpty() ? folder.filePath("gone.skn")
                                        : writeSkin(folder, name, body);
    try {
        SkinEngine::instance().load(path);
        QFAIL("the skin loaded");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), number);
    }
    // The skin in force stays.
    QCOMPARE(SkinEngine::instance().background(), background);
    QCOMPARE(SkinEngine::instance().text(), text);
}

void TestColours::shippedSkinsLoad()
{
    const QDir skins(qEnvironmentVariable("ORVAN_BIN_DIR") + "/skins");
    const QStringList files = skins.entryList({"*.skn"});
    QCOMPARE(files.size(), 3);
    for (const QString &file : files)
        SkinEngine::instance().load(skins.filePath(file));
}

void TestColours::shippedSkinsAreReadable_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("textRole");
    QTest::addColumn<int>("backgroundRole");
    const QList<std::tuple<const char *, const char *, QPalette::ColorRole, QPalette::ColorRole>>
        controls = {{"label", "lblName", QPalette::WindowText, QPalette::Window},
                    {"check box", "chkFlag", QPalette::WindowText, QPalette::Window},
                    {"text box", "txtName", QPalette::Text, QPalette::Base},
                    {"drop-down list", "cmbList", QPalette::Text, QPalette::Base},
                    {"grid", "grdRows", QPalette::Text, QPalette::Base},
                    {"button", "cmdSave", QPalette::ButtonText, QPalette::Button},
                    {"status bar panel", "panelUser", QPalette::WindowText, QPalette::Window}};
    for (const char *skin : {"classic.skn", "ocean.skn", "night.skn"}) {
        for (const auto &[caption, name, text, background] : controls)
            QTest::addRow("%s, %s", skin, caption) << skin << name << int(text) << int(background);
    }
}

void TestColours::shippedSkinsAreReadable()
{
    QFETCH(QString, skin);
    QFETCH(QString, control);
    QFETCH(int, textRole);
    QFETCH(int, backgroundRole);
    SkinEngine::instance().load(qEnvironmentVariable("ORVAN_BIN_DIR") + "/skins/" + skin);

    QWidget screen;
    add<QLabel>(&screen, "lblName")->setText("Name");
    add<QCheckBox>(&screen, "chkFlag")->setText("Credit");
    add<QLineEdit>(&screen, "txtName");
    add<QComboBox>(&screen, "cmbList");
    add<QTableView>(&screen, "grdRows");
    auto *button = add<QPushButton>(&screen, "cmdSave");
    button->setIcon(screen.style()->standardIcon(QStyle::SP_MediaSkipForward));
    auto *status = add<QStatusBar>(&screen, "status");
    auto *caps = new QLabel("CAPS", status);
    caps->setObjectName("panelCaps");
    caps->setEnabled(false);
    status->addPermanentWidget(caps);
    auto *user = new QLabel("User : ORVAN", status);
    user->setObjectName("panelUser");
    status->addPermanentWidget(user);
    ApplyColours(&screen);
    screen.show(); // polished, so that the skin's style sheet reaches the palettes
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    const QWidget *shown = screen.findChild<QWidget *>(control);
    const QPalette palette = shown->palette();
    const QColor text = palette.color(QPalette::ColorRole(textRole));
    // A control that fills its own background fills it with its background role's colour.
    QColor background = palette.color(shown->autoFillBackground()
                                          ? shown->backgroundRole()
                                          : QPalette::ColorRole(backgroundRole));
    // A status bar panel draws no background of its own: the status bar's shows behind it, or,
    // when the status bar fills none either, the screen's.
    if (control == "panelUser")
        background
            = (status->autoFillBackground() ? status : &screen)->palette().color(QPalette::Window);
    QVERIFY2(contrast(text, background) >= 4.5,
             qPrintable(QString("%1 on %2: %3 : 1")
                            .arg(text.name(), background.name())
                            .arg(contrast(text, background), 0, 'f', 2)));
    if (control == "cmdSave") {
        // The button's picture stands out from the button as well as its caption does.
        QVERIFY2(contrast(iconColour(button), background) >= 3.0, qPrintable(skin));
    }
    if (control == "panelUser") {
        // CAPS off must look off: dimmer than a lit panel.
        const QColor off = caps->palette().color(QPalette::Disabled, QPalette::WindowText);
        QVERIFY(contrast(off, background) < contrast(text, background));
    }
}

void TestColours::colourOptions()
{
    TestFolder folder;
    const QString first = goodSkin(folder);
    WriteIniValue("Skin", "Skin", first);
    SkinEngine::instance().load(first);
    const QString other = writeSkin(folder,
                                    "other.skn",
                                    "[Skin]\nBackground=#ffffff\nText=#ff0000\n");

    ColourOptionsScreen screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("Colour Options"));
    auto *path = screen.findChild<QLineEdit *>("Text1");
    QCOMPARE(path->text(), first);
    auto click = [&](const char *name) {
        QTest::mouseClick(screen.findChild<QPushButton *>(name), Qt::LeftButton);
    };

    Dialogs::queueAnswer(QString()); // the file dialog cancelled
    click("Command1");
    QCOMPARE(path->text(), first);
    Dialogs::queueAnswer(other);
    click("Command1");
    QCOMPARE(path->text(), other);
    QCOMPARE(Dialogs::takeCalls().first().title, QStringLiteral("Select Skin File Name"));

    // Cancel stores nothing and keeps the skin in force.
    click("cmdCancel");
    QCOMPARE(ReadIniValue("Skin", "Skin"), first);
    QCOMPARE(SkinEngine::instance().text(), text);

    // A wrong file is refused with a message; nothing stored.
    path->setText(folder.filePath("gone.skn"));
    click("cmdSave");
    QCOMPARE(Dialogs::takeCalls().size(), 1);
    QCOMPARE(ReadIniValue("Skin", "Skin"), first);

    path->setText(other);
    click("cmdSave");
    QCOMPARE(ReadIniValue("Skin", "Skin"), other);
    QCOMPARE(SkinEngine::instance().text(), QColor(Qt::red));
    QVERIFY(Dialogs::takeCalls().isEmpty());
}

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
