/*
 * Runs an httplib server on its own thread, where one GET handler serves every path from shared
 * state in Impl. The handler counts the hit, then looks for an answer set through the serve…
 * methods, then for a file under the served directory, and otherwise answers 404. Special answers
 * are built from content providers that hold their own copy of the body and, where counted, a
 * shared byte counter. Connections cut short wait on a condition variable until release() or for
 * at most 30 seconds, and the destructor releases them before stopping the server.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace corvanta::testing {

struct LoopbackServer::Impl {
  struct Answer {
    int status;
    std::string body, contentType;
    std::size_t declaredLength = 0;  // more than the body: the answer is cut short
    bool chunked = false;            // sent in chunks, with no length announced
    bool withoutLength = false;      // no length, the connection closed after the body
    bool endless = false;            // no length, bytes until the client goes away
    std::size_t trickleBytes = 0;    // more than 0: sent this many bytes a step
    int trickleStepMs = 0;
  };
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> hits;
  // Shared with the content providers, which run after the handler has returned and without the
  // mutex; only trickle, without-length and endless answers create a counter.
  std::map<std::string, std::shared_ptr<std::atomic<std::size_t>>> sent;
  std::filesystem::path directory;
  // Held cut-short answers wait on this until release().
  std::mutex holdMutex;
  std::condition_variable held;
  bool released = false;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // One request per connection: an idle kept-alive connection would hold up
  // stop() for the whole keep-alive timeout.
  d.server.set_keep_alive_max_count(1);
  // Captures d by reference, which stays valid because the destructor joins the server thread
  // before Impl goes away.
  d.server.Get(R"(/.*)", [&d](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(d.mutex);
    // Counted before the lookup, so directory and 404 answers count as hits too.
    ++d.hits[req.path];
    if (auto it = d.answers.find(req.path); it != d.answers.end()) {
      res.status = it->second.status;
      // Checked first, so an answer whose declared length exceeds its body is cut short whatever
      // its other flags say.
      if (it->second.declaredLength > it->second.body.size()) {
        auto body = std::make_shared<std::string>(it->second.body);
        res.set_content_provider(it->second.declaredLength, it->second.contentType,
                                 [&d, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   // With a 10-byte body announced as 100, the first call writes
                                   // all 10 bytes and the next one, at offset 10, waits here.
                                   if (offset < body->size())
                                     return sink.write(body->data() + offset, body->size() - offset);
                                   std::unique_lock hold(d.holdMutex);
                                   d.held.wait_for(hold, std::chrono::seconds(30), [&d] { return d.released; });
                                   return false;  // drops the connection before the announced end
                                 });
        return;
      }
      if (it->second.trickleBytes > 0) {
        auto body = std::make_shared<std::string>(it->second.body);
        auto& counter = d.sent[req.path];
        if (!counter) counter = std::make_shared<std::atomic<std::size_t>>(0);
        const std::size_t step = it->second.trickleBytes;
        const auto pause = std::chrono::milliseconds(it->second.trickleStepMs);
        res.set_content_provider(body->size(), it->second.contentType,
                                 [body, counter, step, pause](std::size_t offset, std::size_t,
                                                              httplib::DataSink& sink) {
                                   // The first step goes out without a pause: a 10-byte body at 4
                                   // bytes a step is sent as 4, 4 and 2 bytes, with two pauses.
                                   if (offset > 0) std::this_thread::sleep_for(pause);
                                   const std::size_t n = std::min(step, body->size() - offset);
                                   // A failed write means the client went away; the counter grows
                                   // only by bytes actually written.
                                   if (!sink.write(body->data() + offset, n)) return false;
                                   *counter += n;
                                   return true;
                                 });
        return;
      }
      if (it->second.withoutLength || it->second.endless) {
        // An endless answer writes the same 64 KiB block on every call and never ends on its own.
        auto body = std::make_shared<std::string>(it->second.endless ? std::string(64 * 1024, 'x') : it->second.body);
        auto& counter = d.sent[req.path];
        if (!counter) counter = std::make_shared<std::atomic<std::size_t>>(0);
        const bool endless = it->second.endless;
        res.set_content_provider(it->second.contentType,
                                 [body, endless, counter](std::size_t offset, httplib::DataSink& sink) {
                                   if (endless) {
                                     if (!sink.write(body->data(), body->size())) return false;
                                     *counter += body->size();
                                     return true;
                                   }
                                   // Without a length, the second call, at the body's end, ends
                                   // the answer, and the connection closes after it.
                                   if (offset >= body->size()) {
                                     sink.done();
                                     return true;
                                   }
                                   *counter += body->size() - offset;
                                   return sink.write(body->data() + offset, body->size() - offset);
                                 });
        return;
      }
      if (it->second.chunked) {
        auto body = std::make_shared<std::string>(it->second.body);
        res.set_chunked_content_provider(it->second.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= body->size()) {
            sink.done();
            return true;
          }
          // At most 1 KiB is written per call, so each call makes one chunk.
          return sink.write(body->data() + offset, std::min<std::size_t>(1024, body->size() - offset));
        });
        return;
      }
      res.set_content(it->second.body, it->second.contentType.c_str());
      return;
    }
    // Paths holding ".." are refused; the leading slash is dropped because appending an absolute
    // path to a std::filesystem path would replace the directory.
    if (!d.directory.empty() && req.path.find("..") == std::string::npos) {
      std::ifstream in(d.directory / req.path.substr(1), std::ios::binary);
      if (in) {
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.status = 200;
        res.set_content(body, "application/octet-stream");
        return;
      }
    }
    res.status = 404;
    res.set_content("not found", "text/plain");
  });
  // Returns the chosen port, or a value of 0 or less when none could be bound.
  d.port = d.server.bind_to_any_port("127.0.0.1");
  if (d.port <= 0) throw std::runtime_error("loopback server: no free port");
  d.thread = std::thread([&d] { d.server.listen_after_bind(); });
  // Requests sent before the accept loop runs wait in the listen queue, so the
  // server is usable as soon as it is bound; waiting here only keeps stop() safe.
  while (!d.server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  // Releasing first lets held cut-short connections end at once instead of holding up stop() for
  // up to 30 seconds.
  release();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void LoopbackServer::serve(const std::string& path, std::string body, int status, const std::string& contentType) {
  std::lock_guard lock(impl_->mutex);
  // Building the Answer anew resets every special flag, so a plain answer replaces a cut-short,
  // chunked or trickled one.
  impl_->answers[path] = {status, std::move(body), contentType};
}

void LoopbackServer::serveChunked(const std::string& path, std::string body) {
  std::lock_guard lock(impl_->mutex);
  Impl::Answer answer{200, std::move(body), "application/octet-stream"};
  answer.chunked = true;
  impl_->answers[path] = std::move(answer);
}

void LoopbackServer::serveCutShort(const std::string& path, std::string body, std::size_t declaredLength) {
  {
    std::lock_guard hold(impl_->holdMutex);
    // Clears a release() done earlier, so connections of this new answer are held again; the flag
    // is shared by every cut-short path.
    impl_->released = false;
  }
  std::lock_guard lock(impl_->mutex);
  impl_->answers[path] = {200, std::move(body), "application/octet-stream", declaredLength};
}

void LoopbackServer::serveWithoutLength(const std::string& path, std::string body) {
  std::lock_guard lock(impl_->mutex);
  Impl::Answer answer{200, std::move(body), "application/octet-stream"};
  answer.withoutLength = true;
  impl_->answers[path] = std::move(answer);
}

void LoopbackServer::serveTrickle(const std::string& path, std::string body, std::size_t bytesPerStep, int stepMs) {
  std::lock_guard lock(impl_->mutex);
  Impl::Answer answer{200, std::move(body), "application/octet-stream"};
  // At least 1 byte a step, so the trickle branch is taken and every step makes progress.
  answer.trickleBytes = std::max<std::size_t>(1, bytesPerStep);
  answer.trickleStepMs = stepMs;
  impl_->answers[path] = std::move(answer);
}

void LoopbackServer::serveEndless(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  Impl::Answer answer{200, {}, "application/octet-stream"};
  answer.endless = true;
  impl_->answers[path] = std::move(answer);
}

std::size_t LoopbackServer::bytesSent(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->sent.find(path);
  // Paths that never had a counted answer report 0.
  return it == impl_->sent.end() ? 0 : it->second->load();
}

void LoopbackServer::release() {
  {
    std::lock_guard hold(impl_->holdMutex);
    impl_->released = true;
  }
  // The flag is set under the hold mutex, so a waiting provider cannot miss it; the notification
  // wakes every held connection.
  impl_->held.notify_all();
}

void LoopbackServer::serveDirectory(const std::filesystem::path& dir) {
  std::lock_guard lock(impl_->mutex);
  impl_->directory = dir;
}

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

int LoopbackServer::port() const { return impl_->port; }

int LoopbackServer::hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

}  // namespace corvanta::testing
