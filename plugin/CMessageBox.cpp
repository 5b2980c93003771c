/*
 * Builds a message box whose mode decides which buttons are placed. The constructor fills the
 * button row, nests it in the central column and hands the finished widget to the popup base. Show
 * then runs the dialog modally until it closes.
 */
#include "CMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CMessageBox::CMessageBox(const QString& text, const QString& title, unsigned int mode, QWidget* parent)
    : CPopupBase(parent)
    , m_centralLayout(new QVBoxLayout)
    , m_btnLayout(new QHBoxLayout)
    , m_okBtn(new QPushButton(QStringLiteral("确定"), this))
    , m_cancelBtn(new QPushButton(QStringLiteral("取消"), this))
    , m_centralWidget(new QWidget(this))
    , m_content(new QLabel(m_centralWidget))
    , m_mode(mode)
{
    InitBtnLayout();
    InitCentralLayout();
    m_centralWidget->setLayout(m_centralLayout);
    SetCentralWidget(m_centralWidget);

    // Messages often come from a server: shown as they are, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    m_content->setText(text);
    // An empty title leaves the base popup's title alone.
    if (!title.isEmpty())
        SetTitle(title);
    // Added to the existing flags so that those of the base popup survive.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    // Both buttons only close the box, and Show returns 0 either way, so its result does not tell
    // which was pressed.
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::close);
}

int CMessageBox::Show()
{
    exec();
    return 0;
}

void CMessageBox::InitBtnLayout()
{
    m_btnLayout->setSpacing(0);
    m_btnLayout->setContentsMargins(0, 0, 0, 0);
    m_okBtn->setObjectName(QStringLiteral("ok"));
    m_cancelBtn->setObjectName(QStringLiteral("cancel"));
    switch (m_mode) {
    case 0:
        // The button not used in this mode is hidden, since as a child of the box it would
        // otherwise appear without a place in the layout.
        m_btnLayout->addWidget(m_okBtn, 0, Qt::AlignCenter);
        m_cancelBtn->hide();
        break;
    case 1:
        // Unplaced buttons would sit in the box's corner.
        m_okBtn->hide();
        m_cancelBtn->hide();
        break;
    // Any mode other than 0 and 1 gives both buttons, pushed right by the stretch, 4 px apart and
    // 10 px from the row's end.
    default:
        m_btnLayout->addStretch();
        m_btnLayout->addWidget(m_okBtn);
        m_btnLayout->addSpacing(4);
        m_btnLayout->addWidget(m_cancelBtn);
        m_btnLayout->addSpacing(10);
        break;
    }
}

void CMessageBox::InitCentralLayout()
{
    m_centralLayout->setSpacing(0);
    m_centralLayout->setContentsMargins(0, 0, 0, 0);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setAlignment(Qt::AlignCenter);
    m_centralWidget->setObjectName(QStringLiteral("central_widget"));
    auto* line = new QLabel(m_centralWidget);
    line->setObjectName(QStringLiteral("line"));

    m_centralLayout->addSpacing(70);
    m_centralLayout->addWidget(m_content);
    // Takes the spare height, which keeps the line and the buttons at the bottom.
    m_centralLayout->addStretch();
    m_centralLayout->addWidget(line, 0, Qt::AlignBottom);
    m_centralLayout->addSpacing(8);
    // In mode 1 this row is empty and takes no height, leaving 8 + 8 = 16 px below the line.
    m_centralLayout->addLayout(m_btnLayout);
    m_centralLayout->addSpacing(8);
}
