/*
 * Checks that CNoContextMenu turns off the context menu of each line edit below a given root, at
 * different depths, and leaves the root and other widgets alone.
 */
#include "CNoContextMenu.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(NoContextMenu, ReachesEveryLineEditBelowTheRootButNotTheRoot)
{
    QDialog dialog;
    // Set explicitly, so the later check proves that the root was left untouched.
    dialog.setContextMenuPolicy(Qt::DefaultContextMenu);
    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QLineEdit(&dialog);
    auto* group = new QGroupBox(&dialog);
    auto* inner = new QGroupBox(group);
    auto* nested = new QLineEdit(inner);
    auto* insideEdit = new QLineEdit(top); // a line edit inside another's children
    auto* button = new QPushButton(&dialog);
    layout->addWidget(top);
    layout->addWidget(group);
    layout->addWidget(button);

    CNoContextMenu::GetInstance()->SetContextMenuPolicy(&dialog);

    for (QLineEdit* edit : {top, nested, insideEdit})
        EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(dialog.contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(button->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(CNoContextMenu::GetInstance(), CNoContextMenu::GetInstance());
    // Has no expectation of its own: the test passes if a null root does not crash.
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(nullptr);
}
