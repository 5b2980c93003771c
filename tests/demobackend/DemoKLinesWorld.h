/*
 * Loads the demo's data files and builds the K-lines from their instruments and dividends, so that
 * a test has both beside one constant `now`.
 */
#pragma once

#include "DemoData.h"
#include "DemoKLines.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace DemoBackEndTest {

// The demo's data files with its K-lines, seen at a fixed moment.
struct DemoKLinesWorld
{
    DemoKLinesWorld()
    {
        QString error;
        const std::optional<KestDemo::DemoData> loaded =
            KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        // A failed load has only been recorded by the EXPECT above, so construction goes on with
        // empty data.
        data = loaded.value_or(KestDemo::DemoData());
        kLines = std::make_unique<KestDemo::DemoKLines>(data.instruments, data.dividends);
    }
    // The reference points into `data`, so it must not outlive this object.
    const KestDemo::Instrument& Find(const QString& exchange, const QString& code) const
    {
        for (const KestDemo::Instrument& row : data.instruments)
            if (row.exchange == exchange && row.code == code)
                return row;
        ADD_FAILURE() << code.toStdString();
        // ADD_FAILURE doesn't leave the function; the first row stands in for the unknown code.
        return data.instruments.first();
    }

    KestDemo::DemoData data;
    std::unique_ptr<KestDemo::DemoKLines> kLines;
    // A Wednesday noon in Hong Kong.
    const qint64 now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch();
};

} // namespace DemoBackEndTest
