#pragma once

#include <QComboBox>

#include <optional>

// An editable drop-down box that only lets a prefix of one of its entries be typed
// (AutoCompleteCombo on every edit). A key that would make the prefix match nothing leaves the
// box exactly as it was, selection included; an edit that leaves nothing before the caret
// empties the box, so that what stands in it is always an entry or nothing. While its list is open the typing still goes into the box,
// the list highlights the entry the text names, and the arrow keys pick another entry; Enter,
// Tab and Escape close the list and then act on the box as if the list had not been open.
class AutoCompleteComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AutoCompleteComboBox(QWidget *parent = nullptr);

    void setEntries(const QStringList &entries);

    // Drop the list open whenever the box receives the focus.
    void setListOpensOnFocus(bool opens) { m_listOpensOnFocus = opens; }

    // The entry equal to text without regard to case; empty when there is none.
    QString entryFor(const QString &text) const;

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct EditState
    {
        QString text;
        int caret = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    bool handleListKey(QKeyEvent *key);
    void completeTyping();
    void highlightText();
    void followList(const QModelIndex &current);

    bool m_listOpensOnFocus = false;
    bool m_highlighting = false;
    bool m_movingByKey = false;
    std::optional<EditState> m_beforeKey; // the box as it stood before the key being handled
};
