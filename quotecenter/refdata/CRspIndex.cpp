/*
 * Turns a text of script variable assignments into one quote record per index. Parse decodes the
 * whole body, CStrExtract reduces it to a map from variable name to value, and each name found in
 * the position table m_mapPos has its comma-separated fields copied into a fresh record. The
 * getters look the records up by index type, while status and message tell how the last reply
 * went.
 */
#include "CRspIndex.h"

#include "CDeployCfg.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QtDebug>

namespace {

// Keyed by variable name, each row giving zero-based field positions in that variable's value. The
// usr variables and the rt_hk ones are laid out differently: for "N,100,0.5,t,5" under
// hq_str_usr_dji, position 4 gives the change 5 and position 2 the rate 0.5.
QMap<QString, Index::StIndexPos> PositionTable()
{
    // name, last price, change, change rate, type
    return {
        {QStringLiteral("hq_str_usr_dji"), {0, 1, 4, 2, Index::DJI}},
        {QStringLiteral("hq_str_usr_ixic"), {0, 1, 4, 2, Index::IXIC}},
        {QStringLiteral("hq_str_usr_inx"), {0, 1, 4, 2, Index::INX}},
        {QStringLiteral("hq_str_rt_hkHSI"), {1, 6, 7, 8, Index::HSI}},
        {QStringLiteral("hq_str_rt_hkHSCEI"), {1, 6, 7, 8, Index::HSCEI}},
        {QStringLiteral("hq_str_rt_hkHSCCI"), {1, 6, 7, 8, Index::HSCCI}},
    };
}

QTextCodec* IndexTextCodec()
{
    const std::string name = CDeployCfg::GetInstance()->GetIndexTextCodec();
    // codecForName returns null for a name Qt does not know, so an unknown setting falls through
    // to GBK.
    if (QTextCodec* codec = QTextCodec::codecForName(QByteArray::fromStdString(name)))
        return codec;
    return QTextCodec::codecForName("GBK");
}

// The field at position, or nothing when the value has fewer fields.
bool Field(const QStringList& fields, int position, std::string& out)
{
    // On false, out stays as it was, so a short value yields a record with defaults in the fields
    // it lacks.
    if (position < 0 || position >= fields.size())
        return false;
    out = fields.at(position).toStdString();
    return true;
}

} // namespace

CRspIndex::CRspIndex() : m_mapPos(PositionTable())
{
}

CRspIndex::CRspIndex(const CRspIndex& other) = default;
CRspIndex::CRspIndex(CRspIndex&& other) noexcept = default;
CRspIndex& CRspIndex::operator=(const CRspIndex& other) = default;
CRspIndex& CRspIndex::operator=(CRspIndex&& other) noexcept = default;
CRspIndex::~CRspIndex() = default;

Index::StIndex CRspIndex::GetIndex(Index::IndexType type) const
{
    const auto it = m_mapIndex.find(type);
    return it == m_mapIndex.end() ? Index::StIndex() : it->second;
}

bool CRspIndex::HasIndex(Index::IndexType type) const
{
    return m_mapIndex.count(type) != 0;
}

void CRspIndex::CStrExtract(QString text, QMap<QString, QString>& assignments)
{
    static const QRegularExpression kAssignment(QStringLiteral("var (\\w+)=\"([^\"]*)\".*"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // A CR LF line end leaves a CR that is no part of any field.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The line var a="x,y"; becomes a=x,y. An assignment that does not match the pattern keeps
        // its leading var, which is how the next test drops it.
        line.replace(kAssignment, QStringLiteral("\\1=\\2"));
        if (line.isEmpty() || line.startsWith(QLatin1String("var")))
            continue;
        const QStringList parts = line.split(QLatin1Char('='));
        // Blanks alone, or text that assigns nothing.
        if (parts.size() < 2)
            continue;
        assignments.insert(parts.at(0), parts.at(1));
    }
}

void CRspIndex::Parse(const std::string& body, const CHttpRequest*)
{
    QMap<QString, QString> assignments;
    CStrExtract(IndexTextCodec()->toUnicode(body.data(), int(body.size())), assignments);

    bool found = false;
    // Walking the table rather than the reply ignores variables of other names.
    for (auto row = m_mapPos.constBegin(); row != m_mapPos.constEnd(); ++row) {
        const auto assignment = assignments.constFind(row.key());
        if (assignment == assignments.constEnd())
            continue;
        found = true;
        const Index::StIndexPos& pos = row.value();
        const QStringList fields = assignment.value().split(QLatin1Char(','));

        Index::StIndex record;
        Field(fields, pos.name, record.name);
        Field(fields, pos.lastPrice, record.lastPrice);
        Field(fields, pos.change, record.change);
        if (Field(fields, pos.changeRate, record.changeRate)) {
            // QString's conversion is the C locale's; blanks around the number are allowed.
            const double rate = fields.at(pos.changeRate).toDouble();
            record.upDown = rate > 0.0 ? 1 : rate < 0.0 ? 2 : 0;
        }
        m_mapIndex[Index::IndexType(pos.type)] = std::move(record);
    }

    if (found) {
        status = 0.0;
        message.clear();
    } else {
        status = -1.0;
        message = "Reply holds no index quote";
        qWarning("CRspIndex: a world-index reply of %d bytes holds no index quote", int(body.size()));
    }
}

// The reply is not JSON and Parse handles the body itself, so this override has nothing to file.
void CRspIndex::ParseDatainJson(const QJsonObject*, const CHttpRequest*)
{
}
