#include "editor/preview/RemoteImageCache.h"
#include "support/FloodServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A picture address that answers without end fails once the cap is crossed, having read
// little more than the cap: the download stops there instead of running on while the
// abort is on its way.
TEST(RemoteImageFlood, AnEndlessPictureFailsWithinAFewMegabytesOfTheCap) {
    for (const FloodServer::Body body : {FloodServer::Body::chunked, FloodServer::Body::closeDelimited}) {
        SCOPED_TRACE(body == FloodServer::Body::chunked ? "chunked" : "close-delimited");
        FloodServer server(body, 384LL * 1024 * 1024);
        RemoteImageCache cache;
        QSignalSpy finished(&cache, &RemoteImageCache::finished);
        const QString address = server.baseURL() + QStringLiteral("/icon.png");
        cache.request(address);
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(cache.request(address).phase, RemoteImageCache::Phase::failed);
        EXPECT_LT(server.bodyBytesSent(),
                  RemoteImageCache::maxBytes + 8 * 1024 * 1024 + FloodServer::socketBuffers());
    }
}

} // namespace
