#include "CHttpDataComponent.h"
#include "HttpProbes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

std::string RegisterNameClashTypes(CHttpDataComponent& registry);

namespace {

class ClashRequest : public ProbeRequest
{
public:
    using ProbeRequest::ProbeRequest;
};

class ClashResponse : public ProbeResponse
{
};

using ReqA = TaggedRequest<1>;
using ReqB = TaggedRequest<2>;
using ReqC = TaggedRequest<3>;

template <int... N>
void RegisterMany(CHttpDataComponent& registry, std::integer_sequence<int, N...>)
{
    (registry.Register<TaggedRequest<100 + N>, OtherResponse>("http://other/", false), ...);
}

} // namespace

TEST(HttpDataComponent, FirstRegistrationWinsAndResponsesAreSharedByType)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    registry->Register<ReqA, ProbeResponse>("http://first/a", true);
    const std::shared_ptr<ProbeResponse> shared = registry->GetResponse<ProbeResponse>().lock();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->status, -1.0); // default-constructed until a reply arrives

    registry->Register<ReqA, OtherResponse>("http://second/a", false);
    registry->Register<ReqB, ProbeResponse>("http://first/b", false);

    ReqA& a1 = registry->GetRequest<ReqA>();
    ReqA& a2 = registry->GetRequest<ReqA>();
    ReqB& b = registry->GetRequest<ReqB>();
    EXPECT_NE(&a1, &a2);
    EXPECT_EQ(a1.url, "http://first/a");
    EXPECT_TRUE(a1.isPost);
    EXPECT_EQ(b.url, "http://first/b");
    EXPECT_FALSE(b.isPost);
    EXPECT_EQ(a1.parent(), nullptr);

    // Every request of the kind, and every kind registered with the same response type,
    // is linked to the one response object.
    for (CHttpRequest* request : std::initializer_list<CHttpRequest*>{&a1, &a2, &b})
        EXPECT_EQ(registry->FindResponse(request).lock(), shared);
    EXPECT_EQ(registry->GetResponse<ProbeResponse>().lock(), shared);
    // The second registration still stored its own response type.
    EXPECT_TRUE(registry->GetResponse<OtherResponse>().lock());

    for (CHttpRequest* request : std::initializer_list<CHttpRequest*>{&a1, &a2, &b})
        registry->RemoveRequest(request);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HttpDataComponent, UnknownAndMismatchedTypesGiveNothing)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    const std::string otherNames = RegisterNameClashTypes(*registry);
    ASSERT_EQ(otherNames, std::string(typeid(ClashRequest).name()) + "|" + typeid(ClashResponse).name());

    const int destroyedBefore = ProbeRequest::destroyed;
    // Same key, another type: the run-time type test refuses it.
    EXPECT_TRUE(registry->GetResponse<ClashResponse>().expired());
    EXPECT_THROW(registry->GetRequest<ClashRequest>(), std::bad_cast);
    // Never registered: an empty response, and a documented error for the request.
    EXPECT_TRUE(registry->GetResponse<OtherResponse>().expired());
    EXPECT_THROW(registry->GetRequest<ReqC>(), std::out_of_range);
    EXPECT_EQ(ProbeRequest::destroyed, destroyedBefore); // nothing was created

    CHttpDataComponent unowned;
    EXPECT_THROW((unowned.Register<ReqA, ProbeResponse>("http://x/", true)), std::bad_weak_ptr);
    EXPECT_TRUE(unowned.GetResponse<ProbeResponse>().expired());
}

TEST(HttpDataComponent, RemoveRequestUnlinksAtOnceAndDeletesFromTheEventLoop)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    registry->Register<ReqA, ProbeResponse>("http://first/a", true);
    QPointer<ReqA> request = &registry->GetRequest<ReqA>();
    ASSERT_FALSE(registry->FindResponse(request).expired());

    registry->RemoveRequest(request);
    EXPECT_TRUE(registry->FindResponse(request).expired());
    EXPECT_TRUE(request); // still usable by the code that asked for its removal
    EXPECT_TRUE(QTest::qWaitFor([&] { return request.isNull(); }, 1000));

    registry->RemoveRequest(nullptr); // no effect

    // A request outlives nothing it depends on: destroying the registry keeps the
    // request alive, and only its link is gone.
    QPointer<ReqA> orphan = &registry->GetRequest<ReqA>();
    registry.reset();
    QCoreApplication::processEvents();
    ASSERT_TRUE(orphan);
    delete orphan.data();
}

TEST(HttpDataComponent, ConcurrentUseFromTwoThreads)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    registry->Register<ReqA, ProbeResponse>("http://first/a", true);
    const std::shared_ptr<ProbeResponse> shared = registry->GetResponse<ProbeResponse>().lock();

    constexpr int perThread = 150;
    std::mutex idsMutex;
    std::vector<long long> ids;
    std::atomic<int> mismatches{0};
    const int destroyedBefore = ProbeRequest::destroyed;

    // One thread takes and removes requests while the other also registers new kinds.
    auto worker = [&](bool alsoRegister) {
        return [&, alsoRegister] {
            if (alsoRegister)
                RegisterMany(*registry, std::make_integer_sequence<int, 40>{});
            for (int i = 0; i < perThread; ++i) {
                ReqA& request = registry->GetRequest<ReqA>();
                if (registry->FindResponse(&request).lock() != shared || registry->GetResponse<ProbeResponse>().lock() != shared)
                    ++mismatches;
                {
                    std::lock_guard<std::mutex> lock(idsMutex);
                    ids.push_back(request.GetReqID());
                }
                registry->RemoveRequest(&request);
            }
        };
    };
    std::unique_ptr<QThread> first(QThread::create(worker(false)));
    std::unique_ptr<QThread> second(QThread::create(worker(true)));
    first->start();
    second->start();
    ASSERT_TRUE(first->wait(30000));
    ASSERT_TRUE(second->wait(30000));

    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(std::set<long long>(ids.begin(), ids.end()).size(), std::size_t(2 * perThread));
    // Both threads' deferred deletions ran when the threads finished.
    EXPECT_EQ(ProbeRequest::destroyed - destroyedBefore, 2 * perThread);
    EXPECT_TRUE(registry->GetResponse<OtherResponse>().lock());
}
