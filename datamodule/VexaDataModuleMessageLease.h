#pragma once

#include <cstddef>
#include <memory>

namespace Tavrel::DataModule::Common {

// Lends the calling thread's kept instance of `Message` for one decode. Every live quote is
// decoded on the socket's thread, so the kept message's rows, repeated fields and texts keep their
// storage from one reply to the next instead of being allocated and freed per reply. A lease
// taken while the kept one is out gets a fresh message, and a message that read more than
// kKeptWireBytes is not kept, so that one very large reply does not stay resident.
template <class Message>
class VexaDataModuleMessageLease
{
public:
    static constexpr std::size_t kKeptWireBytes = 256 * 1024;

    explicit VexaDataModuleMessageLease(std::size_t wireBytes)
        : m_wireBytes(wireBytes)
    {
        Slot& slot = ThisThread();
        if (slot.inUse) {
            m_own = std::make_unique<Message>();
            m_message = m_own.get();
            return;
        }
        slot.inUse = true;
        m_slot = &slot;
        if (!slot.message)
            slot.message = std::make_unique<Message>();
        m_message = slot.message.get();
    }

    ~VexaDataModuleMessageLease()
    {
        if (m_slot == nullptr)
            return;
        if (m_wireBytes > kKeptWireBytes)
            m_slot->message.reset();
        m_slot->inUse = false;
    }

    VexaDataModuleMessageLease(const VexaDataModuleMessageLease&) = delete;
    VexaDataModuleMessageLease& operator=(const VexaDataModuleMessageLease&) = delete;

    Message& operator*() const { return *m_message; }

private:
    struct Slot
    {
        std::unique_ptr<Message> message;
        bool inUse = false;
    };

    static Slot& ThisThread()
    {
        thread_local Slot slot;
        return slot;
    }

    std::size_t m_wireBytes = 0;
    Slot* m_slot = nullptr;
    std::unique_ptr<Message> m_own;
    Message* m_message = nullptr;
};

} // namespace Tavrel::DataModule::Common
