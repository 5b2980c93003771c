/*
 * Builds a popup once, in its constructor, from values read out of the CGetKestorInfo singleton.
 * Two small helpers make the named labels and the caption rows, which are stacked in the middle
 * area that the base class supplies. The texts are copied at construction, so an open dialog does
 * not follow later changes.
 */
#include "AboutDlg.h"

#include "CGetKestorInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* Label(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The row has no parent until the caller adds it to another layout, which then owns it.
QHBoxLayout* Row(QLabel* caption, QLabel* content)
{
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(content);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

} // namespace

AboutDlg::AboutDlg(QWidget* parent)
    : BasePopupWnd(parent, false)
{
    setObjectName(QStringLiteral("AboutDlg"));
    // Added to the flags the base has set, so those stay in force.
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("关于"));
    const CGetKestorInfo* info = CGetKestorInfo::GetInstance();
    // A version text of "1.2" shows as "V1.2".
    m_texts.version = QStringLiteral("V") + QString::fromStdString(info->Getm_version());
    m_texts.date = QString::fromStdString(info->Getm_daytime());

    QWidget* middle = getMidWidget();
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setAlignment(Qt::AlignCenter);
    // The label has no text and gets no pixmap here; its object name lets a style sheet address
    // it.
    m_layout->addWidget(Label("image", QString(), middle), 0, Qt::AlignHCenter);
    m_layout->addSpacing(15);
    m_layout->addLayout(Row(Label("version", QStringLiteral("  版 本 号："), middle),
                            Label("versioncontent", m_texts.version, middle)));
    m_layout->addSpacing(0);
    m_layout->addLayout(Row(Label("time", QStringLiteral("  发布日期："), middle),
                            Label("timecontent", m_texts.date, middle)));
    m_layout->addSpacing(30);
}

AboutDlg::~AboutDlg() = default;
