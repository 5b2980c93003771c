/*
 * Builds a form whose two inner columns start empty, so whoever uses it adds the rows. The
 * pointers are null until setupUi has run. Afterwards the widgets and layouts belong to the form
 * by Qt parentage, and this class deletes nothing.
 */
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// The form of the account detail panels and of the ST risk strip: a line over a column of
// captions beside a column of values.
class CBaseDetailWnd
{
public:
    QVBoxLayout* verLayout = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horLayout = nullptr;
    QVBoxLayout* verLayoutName = nullptr;
    QVBoxLayout* verLayoutValue = nullptr;

    void setupUi(QWidget* form)
    {
        // A name the form already has is kept, so style rules and lookups by that name still
        // match.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("CBaseDetailWnd"));
        form->resize(400, 300);
        form->setWindowTitle(QStringLiteral("Form"));
        // Installs itself as the form's layout, so the form must not have one yet.
        verLayout = new QVBoxLayout(form);
        verLayout->setObjectName(QStringLiteral("verLayout"));
        verLayout->setSpacing(6);
        verLayout->setContentsMargins(10, 0, 10, 6);
        line = new QFrame(form);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verLayout->addWidget(line);
        // Made without a parent; addLayout below hands it to verLayout.
        horLayout = new QHBoxLayout;
        horLayout->setObjectName(QStringLiteral("horLayout"));
        horLayout->setSpacing(5);
        verLayoutName = new QVBoxLayout;
        verLayoutName->setObjectName(QStringLiteral("verLayoutName"));
        verLayoutName->setSpacing(0);
        horLayout->addLayout(verLayoutName);
        verLayoutValue = new QVBoxLayout;
        verLayoutValue->setObjectName(QStringLiteral("verLayoutValue"));
        verLayoutValue->setSpacing(0);
        horLayout->addLayout(verLayoutValue);
        verLayout->addLayout(horLayout);
    }
};

} // namespace Ui
