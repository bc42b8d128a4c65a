#include "Dialogs.h"

#include "NameOnlyIconProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>

#include <memory>

namespace Dialogs {
namespace {

struct Script
{
    bool active = false;
    QQueue<QVariant> answers;
    QList<Call> calls;
    int unanswered = 0;
};

Script &script()
{
    static Script instance;
    return instance;
}

QString titleOrProgramName(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QVariant nextAnswer(Kind kind,
                    const QString &text,
                    const QString &title,
                    Icon icon = Icon::None,
                    const QStringList &buttons = {})
{
    script().calls.append({kind, text, title, icon, buttons});
    if (script().answers.isEmpty()) {
        qWarning("Dialogs: no scripted answer for \"%s\"", qPrintable(text));
        // A command that asks until it gets an answer would never end in a test that forgot
        // one: stop the test loudly instead.
        if (++script().unanswered > 100)
            qFatal("Dialogs: %d questions in a row without a scripted answer", script().unanswered);
        return {};
    }
    script().unanswered = 0;
    return script().answers.dequeue();
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A short message ("Numbers only") makes a box so narrow that the window manager can show
// nothing of its title but "...": every box is wide enough for its title.
void fitTitle(QDialog &box)
{
    const int width = std::max(box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160, 300);
    auto *spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else
        box.layout()->addItem(spacer);
}

} // namespace

void message(const QString &text, const QString &title, Icon icon, const QString &details)
{
    const QString shownTitle = titleOrProgramName(title);
    if (script().active) {
        script().calls.append({Kind::Message, text, shownTitle, icon, {}, details});
        return;
    }
    QMessageBox box(boxIcon(icon), shownTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setDetailedText(details);
    fitTitle(box);
    box.exec();
}

bool question(const QString &text, const QString &title)
{
    const QString shownTitle = titleOrProgramName(title);
    if (script().active)
        return nextAnswer(Kind::Question, text, shownTitle, Icon::Question).toBool();
    QMessageBox box(QMessageBox::Question,
                    shownTitle,
                    text,
                    QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

int choose(const QString &text, const QStringList &buttons, const QString &title, Icon icon)
{
    const QString shownTitle = titleOrProgramName(title);
    const int wayOut = int(buttons.size()) - 1;
    if (script().active) {
        const QVariant answer = nextAnswer(Kind::Choice, text, shownTitle, icon, buttons);
        const int index = answer.typeId() == QMetaType::Int
                              ? answer.toInt()
                              : int(buttons.indexOf(answer.toString()));
        return index >= 0 && index <= wayOut ? index : wayOut;
    }
    QMessageBox box(boxIcon(icon),
                    shownTitle,
                    text,
                    QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton *> shown;
    for (int i = 0; i <= wayOut; ++i)
        shown.append(box.addButton(buttons[i],
                                   i == wayOut ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    if (!shown.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(shown.constFirst()));
        box.setEscapeButton(shown.constLast());
    }
    box.exec();
    const int index = int(shown.indexOf(box.clickedButton()));
    return index >= 0 ? index : wayOut;
}

QString input(const QString &prompt, const QString &title, const QString &defaultText)
{
    return inputOrCancel(prompt, title, defaultText).value_or(QString());
}

namespace {

std::optional<QString> askText(const QString &prompt,
                               const QString &title,
                               const QString &defaultText,
                               QLineEdit::EchoMode echo)
{
    const QString shownTitle = titleOrProgramName(title);
    if (script().active) {
        const QVariant answer = nextAnswer(Kind::Input, prompt, shownTitle);
        if (answer.typeId() != QMetaType::QString)
            return std::nullopt;
        return answer.toString();
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(shownTitle);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(defaultText);
    // Styled (a skin's taller buttons count) and laid out before it is shown, so that the
    // window manager gets its whole height.
    dialog.ensurePolished();
    dialog.adjustSize();
    fitTitle(dialog);
    // Of one size, as a message box is: the window manager then draws no resize handle under
    // it, which looked like a part of the box cut off.
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

std::optional<QString> inputOrCancel(const QString &prompt,
                                     const QString &title,
                                     const QString &defaultText)
{
    return askText(prompt, title, defaultText, QLineEdit::Normal);
}

std::optional<QString> password(const QString &prompt, const QString &title)
{
    return askText(prompt, title, QString(), QLineEdit::Password);
}

namespace {

// The toolkit's chooser (never the desktop's, which runs inside this process and opens the files
// it lists to learn their types) with icons told from names alone: no file it lists is opened.
// The chooser asks for the type and icon of a file named to it at once, so the provider is in
// place before it is given a folder or a file.
class FileChooser
{
public:
    FileChooser(const QString &title, const QString &fileName, const QString &filter)
        : m_dialog(makeDialog(title))
    {
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
        m_dialog->setIconProvider(&m_icons);
        if (!filter.isEmpty())
            m_dialog->setNameFilter(filter);
        start(fileName);
    }
    QFileDialog &operator*() { return *m_dialog; }
    QFileDialog *operator->() { return m_dialog.get(); }

    // The chosen file's path; empty when cancelled.
    QString run()
    {
        if (m_dialog->exec() != QDialog::Accepted || m_dialog->selectedFiles().isEmpty())
            return QString();
        return m_dialog->selectedFiles().constFirst();
    }

private:
    static std::unique_ptr<QFileDialog> makeDialog(const QString &title)
    {
        // Whether the desktop's chooser is used is settled as a dialog is made.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        return std::make_unique<QFileDialog>(QApplication::activeWindow(), title);
    }

    // As the toolkit reads the name a chooser is made with: a folder is opened; a file (or a
    // pattern) is selected in its folder, a relative one in the working folder.
    void start(const QString &fileName)
    {
        if (fileName.isEmpty())
            return;
        const QFileInfo named(fileName);
        if (named.isDir()) {
            m_dialog->setDirectory(named.absoluteFilePath());
            return;
        }
        if (QFileInfo(named.absolutePath()).isDir())
            m_dialog->setDirectory(named.absolutePath());
        m_dialog->selectFile(named.fileName());
    }

    NameOnlyIconProvider m_icons; // made first, gone last: the dialog's model asks it
    std::unique_ptr<QFileDialog> m_dialog;
};

} // namespace

QString openFile(const QString &title, const QString &filter, const QString &fileName, bool allowNew)
{
    if (script().active)
        return nextAnswer(Kind::OpenFile, title, title).toString();
    FileChooser dialog(title, fileName, filter);
    dialog->setFileMode(allowNew ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.run();
}

QString saveFile(const QString &title, const QString &filter, const QString &fileName)
{
    if (script().active)
        return nextAnswer(Kind::SaveFile, title, title).toString();
    FileChooser chooser(title, fileName, filter);
    QFileDialog &dialog = *chooser;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix of the filter chosen, for a name typed without one.
    const auto takeSuffix = [&dialog](const QString &chosenFilter) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        dialog.setDefaultSuffix(pattern.match(chosenFilter).captured(1));
    };
    takeSuffix(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
    return chooser.run();
}

void setScripted(bool scripted)
{
    script().active = scripted;
    script().answers.clear();
    script().calls.clear();
    script().unanswered = 0;
}

void queueAnswer(const QVariant &answer)
{
    script().answers.enqueue(answer);
}

int pendingAnswers()
{
    return int(script().answers.size());
}

bool isScripted()
{
    return script().active;
}

QVariant scriptedAnswer(const QString &text, const QString &title)
{
    return nextAnswer(Kind::Other, text, title);
}

QList<Call> takeCalls()
{
    QList<Call> calls;
    calls.swap(script().calls);
    return calls;
}

} // namespace Dialogs
