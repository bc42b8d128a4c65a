#pragma once

#include "RecordEditor.h"

// frmUser: the rows of loguser. A super user keeps every user; anyone else sees his own row
// and can change only his password. Passwords are stored hashed: the box never shows what is
// stored, and only a text typed into it becomes the new password.
class UserMasterScreen : public RecordEditor
{
    Q_OBJECT
public:
    explicit UserMasterScreen(QWidget *parent = nullptr);

    // A search by the beginning of the user id in place of the lookup grid.
    void searchRecords() override;

protected:
    void afterToggleEditButtons(bool browse) override;
    QString fieldText(const BoundField &field, const QVariant &value) const override;
    FieldInput fieldInput(const BoundField &field, const QString &text) const override;
    void recordShown() override;
    void unloadRecords() override;

private:
    bool isPassword(const BoundField &field) const;

    bool m_superUser = false;
};
