#pragma once

#include "FrameBatch.h"
#include "FrameDecoder.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

// Frame lengths around a reader's limit, and whether the reader takes them.
struct OversizedFrameCase
{
    quint32 limit;
    quint32 announced;
    bool accepted;
};

inline const OversizedFrameCase kOversizedFrameCases[] = {
    {16, 16, true},
    {16, 17, false},
    {VornQtNetworkModule::kDefaultMaxFrameSize, VornQtNetworkModule::kDefaultMaxFrameSize + 1, false},
    {VornQtNetworkModule::kDefaultMaxFrameSize, 0xFFFFFFFFu, false},
};

// The payloads of a batch, in order.
inline QList<QByteArray> toList(const VornQtNetworkModule::FrameBatch& frames)
{
    QList<QByteArray> list;
    frames.forEach([&list](const char* payload, std::size_t size) {
        list.append(QByteArray(payload, int(size)));
        return true;
    });
    EXPECT_EQ(std::size_t(list.size()), frames.count());
    return list;
}
