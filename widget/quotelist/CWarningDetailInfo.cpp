/*
 * Turns a cached price alert into an editable form and back. SetInstrument copies the record and
 * FillInput later writes it into the edits; from then on the textChanged handlers keep tips, ticks
 * and valid flags in step, whether the text came from the user or from code. Quote updates store
 * the new price or previous close and rerun the same handlers on the present text. m_record is the
 * baseline for IsModified until SaveInput overwrites it, so comparing must come before saving.
 * OnSure and the prompt in OnClose both go through CheckInput, which keeps that order, before
 * Submit emits the record.
 */
#include "CWarningDetailInfo.h"

#include "CCancelWarningDlg.h"
#include "CGlobalSignal.h"
#include "CNoContextMenu.h"
#include "CStyleConfig.h"
#include "CToast.h"
#include "CWarningRecordCache.h"
#include "QuoteShowInfo.h"
#include "WidgetStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <cmath>

// "100000.125" and "1234567" pass, while "007" and "1000000" are refused. A seventh digit is let
// through only so that the handlers can move it behind a decimal point.
const char* const CWarningDetailInfo::kInputPattern = "^(([0])|([1-9][0-9]{0,5}[1-9]?))(\\.[0-9]{0,3})?$";

namespace {

constexpr int kFillDelayMs = 500;
constexpr int kToastSeconds = 2;
// Far below the 0.001 step that can be typed, so it absorbs floating-point noise and a target
// equal to the last price still counts as valid.
constexpr double kEpsilon = 0.000001;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
const QColor kPlaceholder(0x6E, 0x77, 0x85);

// A target stored as "0" is not set.
QString Unset0(const QString& target)
{
    // Only the exact text "0" is turned into an empty one; a text such as "0.5" is kept.
    return target == QLatin1String("0") ? QString() : target;
}

QVBoxLayout* Column(const char* name, int spacing)
{
    // The layout has no parent yet; it gets its owner when the caller adds it to another layout.
    // Row works the same way.
    auto* layout = new QVBoxLayout;
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* Row(const char* name, int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

CWarningDetailInfo::CWarningDetailInfo(QWidget* parent)
    : QWidget(parent)
    , m_upBox(new QCheckBox(this))
    , m_downBox(new QCheckBox(this))
    , m_dayUpBox(new QCheckBox(this))
    , m_dayDownBox(new QCheckBox(this))
    , m_upEdit(new QLineEdit(this))
    , m_downEdit(new QLineEdit(this))
    , m_dayUpEdit(new QLineEdit(this))
    , m_dayDownEdit(new QLineEdit(this))
    , m_upTip(new QLabel(this))
    , m_downTip(new QLabel(this))
    , m_dayUpTip(new QLabel(this))
    , m_dayDownTip(new QLabel(this))
    , m_dayRadio(new QRadioButton(this))
    , m_oneRadio(new QRadioButton(this))
{
    // Arranges the widgets made above. The loop below then gives them their texts and rules.
    BuildForm();

    const struct
    {
        QCheckBox* box;
        const char* text;
        QLineEdit* edit;
        const char* placeholder;
        QLabel* tip;
    } conditions[] = {
        {m_upBox, "股价涨到", m_upEdit, "输入目标价", m_upTip},
        {m_downBox, "股价跌到", m_downEdit, "输入目标价", m_downTip},
        {m_dayUpBox, "日涨幅超(%)", m_dayUpEdit, "输入目标涨幅", m_dayUpTip},
        {m_dayDownBox, "日跌幅超(%)", m_dayDownEdit, "输入目标跌幅", m_dayDownTip},
    };
    // One validator serves all four edits. setValidator does not take ownership, so this widget is
    // its parent.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kInputPattern)), this);
    for (const auto& condition : conditions) {
        condition.box->setObjectName(QStringLiteral("warnBox"));
        condition.box->setText(QString::fromUtf8(condition.text));
        condition.edit->setObjectName(QStringLiteral("warnEdit"));
        condition.edit->setPlaceholderText(QString::fromUtf8(condition.placeholder));
        condition.edit->setValidator(validator);
        condition.tip->setObjectName(QStringLiteral("warnTipLbe"));
        condition.tip->setTextFormat(Qt::PlainText);
        // A box unticked by the user drops its condition; ticking it alone changes nothing.
        QLineEdit* edit = condition.edit;
        QCheckBox* box = condition.box;
        // clicked comes from the user and not from setChecked, so the ticks set by the text
        // handlers never get here. Clearing a filled edit runs its handler, which removes the tip
        // and resets the flag; clearing an empty one emits nothing, hence the flags are also set
        // here.
        connect(box, &QCheckBox::clicked, this, [this, box, edit](bool checked) {
            if (checked)
                return;
            edit->clear();
            if (box == m_upBox)
                m_upValid = true;
            else if (box == m_downBox)
                m_downValid = true;
        });
    }
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);

    // textChanged fires for setText as well as for typing, and FillInput and SplitSevenDigits rely
    // on that to get tips, ticks and flags updated.
    connect(m_upEdit, &QLineEdit::textChanged, this, &CWarningDetailInfo::sltUpTxtChanged);
    connect(m_downEdit, &QLineEdit::textChanged, this, &CWarningDetailInfo::sltDownTxtChanged);
    connect(m_dayUpEdit, &QLineEdit::textChanged, this, &CWarningDetailInfo::sltDayUpTxtChanged);
    connect(m_dayDownEdit, &QLineEdit::textChanged, this, &CWarningDetailInfo::sltDayDownTxtChanged);
    connect(m_dayRadio, &QRadioButton::clicked, this, [this](bool checked) {
        if (checked)
            m_frequency = 1;
    });
    connect(m_oneRadio, &QRadioButton::clicked, this, [this](bool checked) {
        if (checked)
            m_frequency = 0;
    });
}

CWarningDetailInfo::~CWarningDetailInfo() = default;

void CWarningDetailInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Style sheets cannot reach the placeholder and give it the text's colour; set once
    // the sheet has been applied, a dimmed one does not read as a value.
    for (QLineEdit* edit : {m_upEdit, m_downEdit, m_dayUpEdit, m_dayDownEdit}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, kPlaceholder);
        edit->setPalette(palette);
    }
}

void CWarningDetailInfo::BuildForm()
{
    setObjectName(QStringLiteral("CWarningDetailInfo"));
    resize(400, 302);

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_2"));
    main->setSpacing(20);
    main->setContentsMargins(25, 20, 25, 30);

    auto* settings = Column("setVerLayout", 20);
    // One entry per line of the form: the price targets with their unit first, the day's
    // percentages second. Each entry holds a rising and a falling condition, in that order.
    const struct
    {
        const char* row;
        const char* boxes;
        const char* edits;
        const char* tips;
        const char* firstEditRow;
        const char* secondEditRow;
        QCheckBox* boxPair[2];
        QLineEdit* editPair[2];
        const char* unit;
        QLabel* tipPair[2];
    } rows[] = {
        {"setHorLayout_1", "setVerLayout_1", "setVerLayout_2", "setVerLayout_3", "upHorLayout", "downHorLayout",
         {m_upBox, m_downBox}, {m_upEdit, m_downEdit}, "元", {m_upTip, m_downTip}},
        {"setHorLayout_2", "setVerLayout_4", "setVerLayout_5", "setVerLayout_6", "dayUpHorLayout", "dayDownHorLayout",
         {m_dayUpBox, m_dayDownBox}, {m_dayUpEdit, m_dayDownEdit}, "%", {m_dayUpTip, m_dayDownTip}},
    };
    for (const auto& row : rows) {
        auto* line = Row(row.row, 9);
        auto* boxes = Column(row.boxes, 10);
        auto* edits = Column(row.edits, 10);
        auto* tips = Column(row.tips, 10);
        const char* editRows[2] = {row.firstEditRow, row.secondEditRow};
        // Box, edit and tip of a condition stand in three separate columns and line up only
        // because each column receives its items in the same order with the same spacing.
        for (int k = 0; k < 2; ++k) {
            boxes->addWidget(row.boxPair[k]);
            auto* editRow = Row(editRows[k], 5);
            editRow->addWidget(row.editPair[k]);
            auto* unit = new QLabel(QString::fromUtf8(row.unit), this);
            unit->setObjectName(QStringLiteral("warnLbe"));
            editRow->addWidget(unit);
            edits->addLayout(editRow);
            tips->addWidget(row.tipPair[k]);
        }
        line->addLayout(boxes);
        line->addLayout(edits);
        line->addLayout(tips);
        settings->addLayout(line);
    }
    settings->setAlignment(kLeftCentred);
    main->addLayout(settings);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("horLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);

    auto* warn = Column("warnVerLayout", 8);
    auto* title = new QLabel(QStringLiteral("提醒频率"), this);
    title->setObjectName(QStringLiteral("warnTitleLbe"));
    warn->addWidget(title);
    auto* radios = Row("warnHorLayout", 50);
    m_dayRadio->setObjectName(QStringLiteral("warnRadio"));
    m_dayRadio->setText(QStringLiteral("每日一次"));
    // Matches the initial m_frequency of 1. The two radios share this widget as parent, so Qt
    // unticks one when the other is checked.
    m_dayRadio->setChecked(true);
    m_oneRadio->setObjectName(QStringLiteral("warnRadio"));
    m_oneRadio->setText(QStringLiteral("只提醒一次"));
    radios->addWidget(m_dayRadio);
    radios->addWidget(m_oneRadio);
    radios->setAlignment(kLeftCentred);
    warn->addLayout(radios);
    auto* text = new QLabel(QStringLiteral("提醒依赖于行情计算服务和推送系统，可能会出现延迟情况。"), this);
    text->setObjectName(QStringLiteral("warnTxtLbe"));
    warn->addWidget(text);
    main->addLayout(warn);
}

void CWarningDetailInfo::SetInstrument(const instrument_key& key)
{
    CWarningRecordCache::GetInstance()->GetRecord(key, m_record);
    // For a key without a cached alert GetRecord writes nothing, so a fresh m_record is still
    // empty here and gets its identity from the key.
    if (m_record.market.isEmpty() && m_record.code.isEmpty()) {
        m_record.market = key.exchange;
        m_record.code = key.code;
        m_record.frequency = 1;
    }
    // An unset target must be empty like its edit: a kept "0" would be shown as a real target,
    // with its box ticked.
    for (QString* target : {&m_record.riseTo, &m_record.fallTo, &m_record.dayRise, &m_record.dayFall})
        *target = Unset0(*target);
    // The radios report only clicks, so the check set by FillInput does not reach m_frequency; it
    // has to be taken from the record here.
    m_frequency = m_record.frequency;
    // With this widget as context, the pending call is dropped when the widget is destroyed first.
    QTimer::singleShot(kFillDelayMs, this, &CWarningDetailInfo::FillInput);
}

void CWarningDetailInfo::UpdateStatic(const CStaticShowInfo* info)
{
    if (info)
        m_record.name = info->m_items[CStaticShowInfo::NAME].text;
}

void CWarningDetailInfo::UpdateStatistics(const CStatisticsShowInfo* info)
{
    if (!info)
        return;
    m_preClose = info->m_items[CStatisticsShowInfo::PRE_CLOSE].text.toDouble();
    // Day targets entered before the previous close was known show it now.
    if (!m_dayUpEdit->text().isEmpty())
        sltDayUpTxtChanged(m_dayUpEdit->text());
    if (!m_dayDownEdit->text().isEmpty())
        sltDayDownTxtChanged(m_dayDownEdit->text());
}

void CWarningDetailInfo::UpdateLastPrice(const CDynaShowInfo* info)
{
    if (!info)
        return;
    // A text that is not a number gives 0 here too, and the handlers then show no percentage.
    m_lastPrice = info->m_items[CDynaShowInfo::LAST_PRICE].text.toDouble();
    // Tips and the valid flags follow the price.
    if (!m_upEdit->text().isEmpty())
        sltUpTxtChanged(m_upEdit->text());
    if (!m_downEdit->text().isEmpty())
        sltDownTxtChanged(m_downEdit->text());
}

bool CWarningDetailInfo::SplitSevenDigits(QLineEdit* edit, const QString& txt)
{
    static const QRegularExpression sevenDigits(QStringLiteral("^([0-9]{7})$"));
    if (!sevenDigits.match(txt).hasMatch())
        return false;
    // "1234567" becomes "123456.7". setText emits textChanged at once, so the handler has already
    // finished with the new text when this returns, and the outer call must stop.
    edit->setText(txt.left(6) + QLatin1Char('.') + txt.right(1));
    return true;
}

void CWarningDetailInfo::SetTip(QLabel* tip, const QString& text, bool warn)
{
    // The property selects the warning look in the style sheet, so it is set before the repolish
    // that applies it.
    tip->setProperty("_is_warn", warn ? 1 : 0);
    tip->setText(text);
    KestPluginStyle::Repolish(tip);
}

void CWarningDetailInfo::sltUpTxtChanged(QString txt)
{
    if (txt.isEmpty()) {
        // An emptied target is no target, so it cannot contradict the price.
        m_upTip->clear();
        m_upBox->setChecked(false);
        m_upValid = true;
        return;
    }
    if (SplitSevenDigits(m_upEdit, txt))
        return;
    const double value = m_upEdit->text().toDouble();
    m_upValid = true;
    // With a last price of 10, a target of 9.99 is refused, while 10 and above pass.
    if (m_lastPrice - value > kEpsilon) {
        SetTip(m_upTip, QStringLiteral("目标价不能低于最新价"), true);
        m_upValid = false;
    } else {
        QString percent;
        // No percentage before the first snapshot brought a price.
        if (m_lastPrice != 0.0) {
            // From 10 to 12.5 gives "25.00". From 10 to 25 gives "150.00", which is shown as over
            // 100 instead. A rise that rounds to "0.00" shows no tip.
            percent = QString::number((value - m_lastPrice) / m_lastPrice * 100, 'f', 2);
            if (percent == QLatin1String("0.00"))
                percent.clear();
            else if (percent.toDouble() > 100)
                percent = QStringLiteral("超过100");
        }
        SetTip(m_upTip, percent.isEmpty() ? QString() : QStringLiteral("较最新价涨%1%").arg(percent), false);
    }
    // The box is ticked for a refused target too: it says that a target is entered, while
    // m_upValid says whether it may be saved.
    m_upBox->setChecked(true);
}

void CWarningDetailInfo::sltDownTxtChanged(QString txt)
{
    if (txt.isEmpty()) {
        m_downTip->clear();
        m_downBox->setChecked(false);
        m_downValid = true;
        return;
    }
    if (SplitSevenDigits(m_downEdit, txt))
        return;
    const double value = m_downEdit->text().toDouble();
    m_downValid = true;
    // The mirror of the rise check: with a last price of 10, a target of 10.01 is refused and 10
    // passes.
    if (value - m_lastPrice > kEpsilon) {
        SetTip(m_downTip, QStringLiteral("目标价不能高于最新价"), true);
        m_downValid = false;
    } else {
        QString percent;
        if (m_lastPrice != 0.0) {
            // From 10 to 8 gives "20.00". Typed targets carry no sign, so the fall cannot pass 100
            // and needs no cap like the one for rises.
            percent = QString::number((m_lastPrice - value) / m_lastPrice * 100, 'f', 2);
            if (percent == QLatin1String("0.00"))
                percent.clear();
        }
        SetTip(m_downTip, percent.isEmpty() ? QString() : QStringLiteral("较最新价跌%1%").arg(percent), false);
    }
    m_downBox->setChecked(true);
}

void CWarningDetailInfo::sltDayUpTxtChanged(QString txt)
{
    if (txt.isEmpty()) {
        m_dayUpTip->clear();
        m_dayUpBox->setChecked(false);
        return;
    }
    if (SplitSevenDigits(m_dayUpEdit, txt))
        return;
    const double value = m_dayUpEdit->text().toDouble();
    // A previous close of 20 and an entry of 5 give 21.000. The percentage is not compared with
    // the last price, so day targets have no valid flag and never block saving.
    const double target = m_preClose + m_preClose * value / 100;
    // No target price before the previous close is known.
    m_dayUpTip->setText(m_preClose == 0.0 ? QString()
                                          : QStringLiteral("股价到%1").arg(QString::number(target, 'f', 3)));
    m_dayUpBox->setChecked(true);
}

void CWarningDetailInfo::sltDayDownTxtChanged(QString txt)
{
    if (txt.isEmpty()) {
        m_dayDownTip->clear();
        m_dayDownBox->setChecked(false);
        return;
    }
    if (SplitSevenDigits(m_dayDownEdit, txt))
        return;
    const double value = m_dayDownEdit->text().toDouble();
    // A previous close of 20 gives 19.000 for an entry of 5; an entry of 120 gives -4, which
    // becomes 0.000.
    double target = m_preClose - m_preClose * value / 100;
    // A fall of more than 100 % ends at 0 (and never prints "-0.000").
    if (target < 0)
        target = 0;
    m_dayDownTip->setText(m_preClose == 0.0 ? QString()
                                            : QStringLiteral("股价到%1").arg(QString::number(target, 'f', 3)));
    m_dayDownBox->setChecked(true);
}

void CWarningDetailInfo::FillInput()
{
    // Each setText that changes an edit runs its handler, which sets the tip, the tick and the
    // valid flag. An empty target put into an empty edit emits nothing and leaves its box as it
    // is.
    m_upEdit->setText(m_record.riseTo);
    m_downEdit->setText(m_record.fallTo);
    m_dayUpEdit->setText(m_record.dayRise);
    m_dayDownEdit->setText(m_record.dayFall);
    (m_record.frequency == 1 ? m_dayRadio : m_oneRadio)->setChecked(true);
}

bool CWarningDetailInfo::IsModified()
{
    // Targets are compared as texts, so "5.0" against a stored "5" counts as a change.
    const bool modified = m_frequency != m_record.frequency || m_upEdit->text() != m_record.riseTo
                          || m_downEdit->text() != m_record.fallTo || m_dayUpEdit->text() != m_record.dayRise
                          || m_dayDownEdit->text() != m_record.dayFall;
    if (!modified)
        emit SigClose();
    return modified;
}

void CWarningDetailInfo::SaveInput()
{
    m_record.riseTo = m_upEdit->text();
    m_record.fallTo = m_downEdit->text();
    m_record.dayRise = m_dayUpEdit->text();
    m_record.dayFall = m_dayDownEdit->text();
    m_record.frequency = m_frequency;
}

void CWarningDetailInfo::ShowFailToast(const QString& text)
{
    auto* toast = new CToast;
    toast->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
    toast->SetText(text);
    // Centres the toast on the window: a centre of (500, 400) and a toast of 200 by 60 put its
    // corner at (400, 370).
    toast->move(window()->geometry().center() - QPoint(toast->width() / 2, toast->height() / 2));
    toast->ShowFor(kToastSeconds);
}

bool CWarningDetailInfo::CheckInput()
{
    // The rise is checked first, so only one toast appears even when both targets are refused.
    // Neither the record nor the form is touched in that case.
    if (!m_upValid) {
        ShowFailToast(QStringLiteral("涨，目标价不能低于最新价"));
        return false;
    }
    if (!m_downValid) {
        ShowFailToast(QStringLiteral("跌，目标价不能高于最新价"));
        return false;
    }
    // Must run before SaveInput, which makes the record equal to the form and would hide every
    // change.
    const bool modified = IsModified();
    SaveInput();
    return modified;
}

void CWarningDetailInfo::Submit()
{
    emit CGlobalSignal::GetInstance()->Signal_AddWarning(m_record);
}

bool CWarningDetailInfo::OnSure()
{
    // false covers both a refused target and an unchanged form; in the second case SigClose has
    // already been emitted by IsModified.
    if (!CheckInput())
        return false;
    Submit();
    return true;
}

void CWarningDetailInfo::OnClose()
{
    // The flags are tested first, so with a refused target there is neither a prompt nor a
    // SigClose. With valid targets and no change, IsModified emits SigClose itself.
    if (!m_upValid || !m_downValid || !IsModified())
        return;
    CCancelWarningDlg prompt;
    // Capturing the local prompt by reference works because exec returns only after it has closed,
    // and its destruction ends the connection.
    connect(&prompt, &CCancelWarningDlg::SigSubmitWarning, this, [this, &prompt] {
        // Checked again, because exec keeps handling events and a new last price may have made a
        // target invalid meanwhile. The prompt closes either way, but the record goes out only if
        // the check passes.
        if (CheckInput())
            Submit();
        prompt.close();
    });
    prompt.exec();
}
