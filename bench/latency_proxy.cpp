// A loopback TCP proxy that holds every chunk the client sends for a fixed delay before
// passing it to the server, so each request/answer round trip costs that much more, and
// counts the round trips (a client send that follows an answer starts a new one).
//
//   latency_proxy LISTEN_PORT TARGET_PORT [DELAY_MS]
// Connect the tool to localhost/LISTEN_PORT:/path/to/db; the proxy prints, for each
// connection when it closes, its round trips and bytes each way.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct TStats {
    std::atomic<long> RoundTrips{0};
    std::atomic<long> Up{0};
    std::atomic<long> Down{0};
    std::atomic<bool> AnswerSeen{true};
};

void Pump(int from, int to, TStats& stats, bool upstream, int delayMs)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (upstream) {
            if (stats.AnswerSeen.exchange(false))
                ++stats.RoundTrips;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            stats.Up += n;
        } else {
            stats.AnswerSeen = true;
            stats.Down += n;
        }
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t w = ::write(to, buffer + sent, static_cast<size_t>(n - sent));
            if (w <= 0)
                return;
            sent += w;
        }
    }
    ::shutdown(to, SHUT_WR);
}

void Serve(int client, int targetPort, int delayMs)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(targetPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::perror("latency_proxy: connect");
        ::close(client);
        ::close(server);
        return;
    }
    const int one = 1;
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    TStats stats;
    std::thread up(Pump, client, server, std::ref(stats), true, delayMs);
    std::thread down(Pump, server, client, std::ref(stats), false, delayMs);
    up.join();
    down.join();
    ::close(client);
    ::close(server);
    std::printf("connection closed: %ld round trips, %ld bytes up, %ld bytes down\n", stats.RoundTrips.load(),
                stats.Up.load(), stats.Down.load());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LISTEN_PORT TARGET_PORT [DELAY_MS]\n", argv[0]);
        return 2;
    }
    const int listenPort = std::atoi(argv[1]);
    const int targetPort = std::atoi(argv[2]);
    const int delayMs = argc > 3 ? std::atoi(argv[3]) : 10;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(listenPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 16) != 0) {
        std::perror("latency_proxy: listen");
        return 1;
    }
    std::printf("latency_proxy: 127.0.0.1:%d -> 127.0.0.1:%d, +%d ms per round trip\n", listenPort, targetPort,
                delayMs);
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        std::thread(Serve, client, targetPort, delayMs).detach();
    }
}
