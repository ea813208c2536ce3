#include "editor/pickers/RemoteImageView.h"
#include "support/FloodServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// An icon address that answers without end fails once the cap is crossed, having read
// little more than the cap.
TEST(RemoteImageViewFlood, AnEndlessIconFailsWithinAFewMegabytesOfTheCap) {
    QNetworkAccessManager network;
    for (const FloodServer::Body body : {FloodServer::Body::chunked, FloodServer::Body::closeDelimited}) {
        SCOPED_TRACE(body == FloodServer::Body::chunked ? "chunked" : "close-delimited");
        FloodServer server(body, 384LL * 1024 * 1024);
        RemoteImageView view(&network, 64, 8);
        QSignalSpy phases(&view, &RemoteImageView::phaseChanged);
        view.setAddress(server.baseURL() + QStringLiteral("/icon.png"));
        while (view.phase() == RemoteImageView::Phase::loading)
            ASSERT_TRUE(phases.wait(30000));
        EXPECT_EQ(view.phase(), RemoteImageView::Phase::failed);
        EXPECT_LT(server.bodyBytesSent(),
                  RemoteImageView::maxBytes + 8 * 1024 * 1024 + FloodServer::socketBuffers());
    }
}

} // namespace
