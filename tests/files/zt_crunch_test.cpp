#include "engine/core/zt_dsp.hpp"
#include "engine/files/zt_crunch.hpp"
#include "tests/support/zt_testenv.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

Bytes pack(const Bytes& input, int method, int history = 0)
{
    Bytes out(static_cast<size_t>(zt_crunch_getsize(static_cast<int>(input.size()))));
    int size = static_cast<int>(input.size()) - history;
    zt_crunch_pack(input.data(), nullptr, out.data(), history, &size, method);
    out.resize(static_cast<size_t>(size));
    return out;
}

Bytes repeat(const std::string& piece, int times)
{
    Bytes bytes;
    for (int i = 0; i < times; i++)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

Bytes noise(int size, uint32_t seed, int range)
{
    Bytes bytes;
    for (int i = 0; i < size; i++) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<unsigned char>((seed >> 16) % static_cast<uint32_t>(range)));
    }
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A smooth 16-bit picture: neighbouring pixels differ a little, as in real images.
Bytes pixels16(int width, int height)
{
    Bytes bytes;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned v = static_cast<unsigned>(((x / 3) << 11) | ((y / 2) << 5) | ((x + y) / 8 & 31));
            bytes.push_back(static_cast<unsigned char>(v));
            bytes.push_back(static_cast<unsigned char>(v >> 8));
        }
    return bytes;
}

struct Unpacked
{
    int result;
    Bytes data;
    long consumed; // how far the source pointer moved
    long produced; // how far the destination pointer moved
};

Unpacked unpack(const Bytes& stream, int size, int method, Bytes prefix = {})
{
    Bytes out = prefix;
    out.resize(prefix.size() + static_cast<size_t>(size), 0x55);
    const unsigned char* src = stream.data();
    unsigned char* dst = out.data() + prefix.size();
    int result = zt_crunch_unpack(&src, static_cast<int>(stream.size()), &dst, size, method);
    if (method == 3 || method == 5) {
        // The per-method form lets back-references reach the prefix.
        src = stream.data();
        dst = out.data() + prefix.size();
        result =
            method == 3
                ? zt_crunch_unpack3(&src, static_cast<int>(stream.size()), &dst, static_cast<int>(prefix.size()), size)
                : zt_crunch_unpack5(&src, static_cast<int>(stream.size()), &dst, static_cast<int>(prefix.size()), size);
    }
    long produced = dst - (out.data() + prefix.size());
    out.erase(out.begin(), out.begin() + static_cast<long>(prefix.size()));
    return Unpacked{result, out, src - stream.data(), produced};
}

using CrunchTest = ZtEngineTest;

// Worked examples of the stream formats, byte for byte.
TEST_F(CrunchTest, RunLengthGroups)
{
    // The first byte of an input is always a literal.
    EXPECT_EQ(pack(Bytes(4, 'x'), 1), (Bytes{0x80, 'x', 0x02, 'x'}));
    // A run of 2 stays literal until 125 literals are pending.
    EXPECT_EQ(pack(Bytes{'a', 'b', 'b', 'c'}, 1), (Bytes{0x83, 'a', 'b', 'b', 'c'}));
    Bytes long_literals = join({noise(125, 7, 256), Bytes{'q', 'q'}});
    long_literals[124] = 'p';
    Bytes packed = pack(long_literals, 1);
    ASSERT_EQ(packed.size(), 1u + 125 + 2);
    EXPECT_EQ(packed[0], 0x80 | 124);
    EXPECT_EQ(packed[126], 0x01);
    EXPECT_EQ(packed[127], 'q');
    // Literal groups and runs hold at most 128 bytes.
    Bytes runs = pack(join({Bytes{'s'}, Bytes(300, 'r')}), 1);
    EXPECT_EQ(runs, (Bytes{0x80, 's', 0x7F, 'r', 0x7F, 'r', 0x2B, 'r'}));
    Bytes literals = pack(noise(300, 3, 256), 1);
    EXPECT_EQ(literals.size(), 300u + 3);
    EXPECT_EQ(literals[0], 0xFF);
    EXPECT_EQ(literals[129], 0xFF);
    EXPECT_EQ(literals[258], 0x80 | 43);
}

TEST_F(CrunchTest, LzGroups)
{
    // One literal, then the byte repeated at distance 1 in one 64-byte match.
    EXPECT_EQ(pack(Bytes(65, 'a'), 3), (Bytes{0x00, 'a', 0xC0 | 63, 0x00}));
    // Two bytes repeated stay literals: a match of 2 needs 124 pending literals.
    EXPECT_EQ(pack(Bytes{'a', 'b', 'a', 'b'}, 3), (Bytes{0x03, 'a', 'b', 'a', 'b'}));
    // A 64-byte period is found at distance 64.
    Bytes period = noise(64, 11, 256);
    Bytes packed = pack(join({period, period}), 3);
    ASSERT_EQ(packed.size(), 1u + 64 + 2);
    EXPECT_EQ(packed[65], 0xC0 | 63);
    EXPECT_EQ(packed[66], 63);
    // Of two equally long candidates the nearer one is taken.
    EXPECT_EQ(pack(Bytes{'a', 'b', 'c', '1', 'a', 'b', 'c', '2', 'a', 'b', 'c', '3'}, 3),
              (Bytes{0x03, 'a', 'b', 'c', '1', 0xC2, 0x03, 0x00, '2', 0xC2, 0x03, 0x00, '3'}));
    // Distances above 256 take the long form, high byte first.
    Bytes far = join({Bytes{'k', 'l', 'm', 'n'}, noise(400, 5, 200), Bytes{'k', 'l', 'm', 'n'}});
    Bytes farpacked = pack(far, 3);
    EXPECT_EQ(Bytes(farpacked.end() - 3, farpacked.end()), (Bytes{0x80 | 3, 403 >> 8, 403 & 0xFF}));
}

// Matches of every length at short and long distances, after a literal prefix, decode as a
// byte-by-byte copy would, and write nothing past the unpacked size.
TEST_F(CrunchTest, MatchesOfEveryLengthAndDistance)
{
    for (int distance : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 40, 300})
        for (int length = 1; length <= 64; length++) {
            const Bytes prefix = noise(distance, static_cast<uint32_t>(distance), 256);
            Bytes stream;
            for (size_t at = 0; at < prefix.size(); at += 128) {
                const size_t n = std::min<size_t>(128, prefix.size() - at);
                stream.push_back(static_cast<unsigned char>(n - 1));
                stream.insert(stream.end(), prefix.begin() + static_cast<long>(at),
                              prefix.begin() + static_cast<long>(at + n));
            }
            if (distance <= 256)
                stream.insert(stream.end(), {static_cast<unsigned char>(0xC0 | (length - 1)),
                                             static_cast<unsigned char>(distance - 1)});
            else
                stream.insert(stream.end(), {static_cast<unsigned char>(0x80 | (length - 1)),
                                             static_cast<unsigned char>((distance - 1) >> 8),
                                             static_cast<unsigned char>((distance - 1) & 0xFF)});
            Bytes expected = prefix;
            for (int i = 0; i < length; i++)
                expected.push_back(expected[expected.size() - static_cast<size_t>(distance)]);
            Bytes out(expected.size() + 16, 0xEE);
            ASSERT_EQ(zt_crunch_unpackcheck(stream.data(), static_cast<int>(stream.size()), out.data(),
                                            static_cast<int>(expected.size()), 3),
                      0)
                << distance << " " << length;
            EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(expected.size())), expected)
                << "distance " << distance << ", length " << length;
            EXPECT_EQ(Bytes(out.begin() + static_cast<long>(expected.size()), out.end()), Bytes(16, 0xEE))
                << "distance " << distance << ", length " << length;
        }
}

TEST_F(CrunchTest, HuffmanStream)
{
    // 255 zero bits and one 11-bit entry make the table, then the code "11".
    Bytes one(34, 0);
    one[8] = 0x40;
    one[9] = 0x10;
    one[33] = 0x30;
    EXPECT_EQ(pack(Bytes{'A'}, 4), one);
    Bytes abra = pack(Bytes{'a', 'b', 'r', 'a', 'c', 'a', 'd', 'a', 'b', 'r', 'a'}, 4);
    Bytes expected(43, 0);
    const unsigned char tail[] = {0x40, 0x58, 0x05, 0x00, 0x60, 0x08, 0x00, 0x20, 0x10};
    std::copy(std::begin(tail), std::end(tail), expected.begin() + 12);
    const unsigned char codes[] = {0x1D, 0xF7, 0xAD, 0xBB, 0xE8};
    std::copy(std::begin(codes), std::end(codes), expected.begin() + 38);
    EXPECT_EQ(abra, expected);
    // The decoder stops on the byte that holds the last code's bits.
    Unpacked back = unpack(one, 1, 4);
    EXPECT_EQ(back.result, 0);
    EXPECT_EQ(back.data, Bytes{'A'});
    EXPECT_EQ(back.consumed, 33);
}

TEST_F(CrunchTest, ChainedMethodsJoinTheirStreams)
{
    Bytes input = join({repeat("chained ", 40), Bytes(200, 0), noise(500, 9, 16)});
    Bytes runs = pack(input, 1);
    int length = static_cast<int>(runs.size());
    Bytes expected2 =
        join({Bytes{static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8), 0, 0}, pack(runs, 4)});
    EXPECT_EQ(pack(input, 2), expected2);
    EXPECT_EQ(pack(input, 5), pack(pack(input, 3), 4));
}

struct Corpus
{
    const char* what;
    Bytes data;
};

std::vector<Corpus> corpus()
{
    Bytes all;
    for (int i = 0; i < 256; i++)
        all.push_back(static_cast<unsigned char>(i));
    return {
        {"one byte", Bytes{0xAB}},
        {"two bytes", Bytes{0, 0xFF}},
        {"all byte values", repeat(std::string(all.begin(), all.end()), 3)},
        {"long run", Bytes(100000, 0)},
        {"incompressible", noise(70000, 1, 256)},
        {"few symbols", noise(70000, 2, 3)},
        {"text", repeat("The quick brown fox jumps over the lazy dog; 12345 67890.\n", 1500)},
        {"pixels", pixels16(160, 120)},
        {"runs and noise", join({Bytes(129, 'a'), noise(129, 4, 256), Bytes(2, 'b'), Bytes(3, 'c'), Bytes(500, 'd')})},
    };
}

TEST_F(CrunchTest, EveryMethodRoundTrips)
{
    for (const Corpus& c : corpus())
        for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
            Bytes packed = pack(c.data, method);
            ASSERT_LE(packed.size(), static_cast<size_t>(zt_crunch_getsize(static_cast<int>(c.data.size()))));
            int size = static_cast<int>(c.data.size());
            Unpacked back = unpack(packed, size, method);
            EXPECT_EQ(back.result, 0) << c.what << " method " << method;
            EXPECT_EQ(back.data, c.data) << c.what << " method " << method;
            EXPECT_EQ(back.produced, size) << c.what << " method " << method;
            // Bit streams may stop on their last, partly used byte.
            bool bits = method == 2 || method == 4 || method == 5;
            EXPECT_GE(back.consumed, static_cast<long>(packed.size()) - (bits ? 1 : 0)) << c.what << " " << method;
            EXPECT_LE(back.consumed, static_cast<long>(packed.size())) << c.what << " " << method;
        }
}

// Packed streams are data on disc: the packers must keep producing them byte for byte. A CRC
// of every method's streams over the whole corpus, with and without a history in front.
TEST_F(CrunchTest, PackedStreamsKeepTheirBytes)
{
    const uint32_t expected[] = {0x59b36fcd, 0x4dd0f2c8, 0x542c1679, 0x5fd17024, 0xbc7b58b1, 0xfcd60753};
    for (int method = 0; method <= 5; method++) {
        Bytes all;
        for (const Corpus& c : corpus()) {
            Bytes packed = pack(c.data, method);
            all.insert(all.end(), packed.begin(), packed.end());
        }
        if (method == 3 || method == 5) {
            Bytes text = repeat("The quick brown fox jumps over the lazy dog; 12345 67890.\n", 300);
            Bytes packed = pack(join({pixels16(64, 64), text}), method, 64 * 64 * 2);
            all.insert(all.end(), packed.begin(), packed.end());
        }
        uint32_t crc = zt_dsp_getcrc(all.data(), static_cast<int>(all.size()));
        EXPECT_EQ(crc, expected[method]) << "method " << method << " 0x" << std::hex << crc;
    }
}

TEST_F(CrunchTest, HistoryIsAPresetDictionary)
{
    Bytes history = repeat("dictionary ", 30);
    Bytes text = repeat("dictionary words ", 20);
    Bytes input = join({history, text});
    EXPECT_EQ(pack(repeat("dictionary", 2), 3, 10), (Bytes{0xC0 | 9, 9}));
    for (int method : {3, 5}) {
        Bytes packed = pack(input, method, static_cast<int>(history.size()));
        EXPECT_LT(packed.size(), pack(text, method).size());
        Unpacked back = unpack(packed, static_cast<int>(text.size()), method, history);
        EXPECT_EQ(back.result, 0) << method;
        EXPECT_EQ(back.data, text) << method;
        // Without the history in front the same stream reaches before its destination.
        Unpacked alone = unpack(packed, static_cast<int>(text.size()), method);
        EXPECT_EQ(alone.result, -1) << method;
    }
}

// Weights 1, 1, 2, 3, 5 ... in falling order give the rarest symbol a 33-bit code.
TEST_F(CrunchTest, CodesDeeperThan32Bits)
{
    std::vector<uint32_t> fib = {1, 1};
    while (fib.size() < 32)
        fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);
    Bytes input;
    for (int s = 0; s < 32; s++)
        input.insert(input.end(), fib[31 - static_cast<size_t>(s)], static_cast<unsigned char>(s));
    // Spread the rare symbols through the input so that deep codes meet at every bit offset.
    for (int s = 20; s < 32; s++)
        std::swap(input[static_cast<size_t>(s)], input[input.size() - 1 - static_cast<size_t>(s) * 7919]);

    zt_tcrunchtree tree{};
    for (int s = 0; s < 256; s++) {
        tree.leaf[s].symbol = s;
        tree.leaf[s].weight = s < 32 ? fib[31 - static_cast<size_t>(s)] : 0;
        tree.leaf[s].previous = s > 0 ? &tree.leaf[s - 1] : nullptr;
        tree.leaf[s].next = s < 255 ? &tree.leaf[s + 1] : nullptr;
    }
    zt_tcrunchnode* root = &tree.leaf[0];
    zt_crunch_pack4_buildtree(&root, &tree);
    int depth = 0;
    for (const zt_tcrunchnode* n = &tree.leaf[31]; n != root; n = n->parent)
        depth++;
    ASSERT_EQ(depth, 33);

    Bytes packed = pack(input, 4);
    Unpacked back = unpack(packed, static_cast<int>(input.size()), 4);
    EXPECT_EQ(back.result, 0);
    EXPECT_TRUE(back.data == input);
}

// 64-bit FNV-1a over a series of byte strings, each preceded by its size.
struct Fingerprint
{
    uint64_t value = 14695981039346656037ull;
    void add(const Bytes& bytes)
    {
        add_byte(static_cast<unsigned char>(bytes.size()));
        add_byte(static_cast<unsigned char>(bytes.size() >> 8));
        add_byte(static_cast<unsigned char>(bytes.size() >> 16));
        for (unsigned char b : bytes)
            add_byte(b);
    }
    void add_byte(unsigned char b) { value = (value ^ b) * 1099511628211ull; }
};

// Packed streams are stored in files: every method must keep packing the fixed corpus to the
// same bytes, and keep unpacking arbitrary streams to the same bytes and results.
TEST_F(CrunchTest, PackedAndUnpackedBytesStayTheSame)
{
    Fingerprint packed;
    for (const Corpus& c : corpus())
        for (int method = 1; method <= ZT_CRUNCH_MAXMETHOD; method++)
            packed.add(pack(c.data, method));
    EXPECT_EQ(packed.value, 4518655490945314587ull);

    // Noise, and packed streams with one byte changed: tables of few, many and huge weights.
    Fingerprint unpacked;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        int size = 300 + static_cast<int>(seed);
        Bytes stream = noise(600 + static_cast<int>(seed) * 37, seed, seed % 4 == 0 ? 256 : 2 + seed % 7);
        for (int method = 1; method <= ZT_CRUNCH_MAXMETHOD; method++) {
            Bytes damaged = pack(noise(size, seed, 2 + static_cast<int>(seed) * 6), method);
            damaged[damaged.size() * seed / 41] ^= static_cast<unsigned char>(seed);
            for (const Bytes& input : {stream, damaged}) {
                Unpacked back = unpack(input, size, method);
                unpacked.add(back.data);
                unpacked.add_byte(static_cast<unsigned char>(back.result));
                unpacked.add_byte(static_cast<unsigned char>(back.consumed));
            }
        }
    }
    EXPECT_EQ(unpacked.value, 12800911478008346708ull);
}

// The LZ packer as the rules read: every candidate with the same two bytes in the window, oldest
// first, tried in full.
Bytes reference_pack3(const Bytes& input, int history)
{
    const int total = static_cast<int>(input.size());
    auto key = [&](int p) { return input[p] * 256 + (p + 1 < total ? input[p + 1] : 0); };
    Bytes out;
    int pending = 0;
    auto flush = [&](int p) {
        if (pending > 0) {
            out.push_back(static_cast<unsigned char>(pending - 1));
            out.insert(out.end(), input.begin() + p - pending, input.begin() + p);
        }
        pending = 0;
    };
    for (int p = history; p < total;) {
        const int limit = std::min(64, total - p);
        int best = 0;
        int distance = 0;
        for (int c = std::max(0, p - 65536); c < p; c++) {
            if (key(c) != key(p))
                continue;
            int length = 0;
            while (length < limit && input[c + length] == input[p + length])
                length++;
            if (length >= best) {
                best = length;
                distance = p - c;
            }
            if (length == limit)
                break;
        }
        const bool near = distance <= 256;
        if (near ? best >= 3 || (best >= 2 && pending >= 124) : best >= 4 || (best >= 3 && pending >= 125)) {
            flush(p);
            const int d = distance - 1;
            if (near)
                out.insert(out.end(), {static_cast<unsigned char>(0xC0 | (best - 1)), static_cast<unsigned char>(d)});
            else
                out.insert(out.end(), {static_cast<unsigned char>(0x80 | (best - 1)),
                                       static_cast<unsigned char>(d >> 8), static_cast<unsigned char>(d & 0xFF)});
            p += best;
        } else {
            p++;
            if (++pending == 128)
                flush(p);
        }
    }
    flush(total);
    return out;
}

// Runs of one byte of every length around the match limit, broken by short runs of it and by other
// bytes: the packer passes whole runs of candidates at once, and must choose as the plain walk
// does. Empty picture areas, their edges, the window's start and the input's end. Then words and a
// three-letter alphabet, whose matches of four bytes and more the packer follows along the chains
// of four-byte hashes of a long input.
TEST_F(CrunchTest, LzPackerChoosesAsThePlainWalk)
{
    uint32_t seed = 5;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::pair<Bytes, int>> inputs; // the input and its history
    for (int round = 0; round < 6; round++) {
        Bytes bytes;
        while (bytes.size() < (round < 4 ? 3000u : 80000u)) {
            const uint32_t kind = next() % 4;
            const unsigned char value =
                kind == 0 ? static_cast<unsigned char>(next()) : static_cast<unsigned char>(round % 2);
            const uint32_t length = kind == 3 ? 60 + next() % 10 : kind == 2 ? 1 + next() % 140 : 1 + next() % 4;
            bytes.insert(bytes.end(), length, value);
        }
        bytes.insert(bytes.end(), 64 + round, 0); // a run to the very end
        inputs.push_back({bytes, round % 3 == 0 ? 700 : 0});
    }
    inputs.push_back({join({Bytes(70000, 0), Bytes{1}, Bytes(50, 0), Bytes{2}, Bytes(63, 0)}), 0});
    const std::string words[] = {"the ", "engine ", "loads ", "a ", "level ", "of ", "blocks ", "then "};
    Bytes text;
    for (unsigned char word : noise(5000, 11, 8))
        text.insert(text.end(), words[word].begin(), words[word].end());
    inputs.push_back({text, 4000});
    inputs.push_back({noise(30000, 9, 3), 1000});
    for (const auto& [input, history] : inputs)
        EXPECT_EQ(pack(input, 3, history), reference_pack3(input, history)) << input.size() << " bytes";
}

// The tree build as a plain walk of the working list, as the rules read: B is the first node,
// or the second when the first is the first lightest node; A is the last node lighter than B,
// or the first lightest node when none is.
zt_tcrunchnode* reference_tree(zt_tcrunchtree& tree, const uint32_t* weights)
{
    std::vector<zt_tcrunchnode*> list;
    for (int s = 0; s < 256; s++) {
        tree.leaf[s] = zt_tcrunchnode{s, weights[s], 0, {nullptr, nullptr}, nullptr, nullptr, nullptr};
        list.push_back(&tree.leaf[s]);
    }
    tree.nbinner = 0;
    while (list.size() > 1) {
        size_t lightest = 0;
        for (size_t i = 1; i < list.size(); i++)
            if (list[i]->weight < list[lightest]->weight)
                lightest = i;
        size_t b = lightest == 0 ? 1 : 0;
        size_t a = lightest;
        for (size_t i = 0; i < list.size(); i++)
            if (list[i]->weight < list[b]->weight)
                a = i;
        zt_tcrunchnode* node = &tree.inner[tree.nbinner++];
        *node = zt_tcrunchnode{-1, list[a]->weight + list[b]->weight, 0, {list[a], list[b]}, nullptr, nullptr, nullptr};
        list[a]->parent = node;
        list[b]->parent = node;
        list[a] = node;
        list.erase(list.begin() + static_cast<long>(b));
    }
    return list[0];
}

// A node as the leaf symbol, or 256 + the index of an inner node.
int node_id(const zt_tcrunchtree& tree, const zt_tcrunchnode* node)
{
    return node->symbol >= 0 ? node->symbol : 256 + static_cast<int>(node - tree.inner);
}

// Every inner node's weight and children, in the order they were made.
std::vector<uint64_t> tree_shape(const zt_tcrunchtree& tree, const zt_tcrunchnode* root)
{
    std::vector<uint64_t> shape{static_cast<uint64_t>(node_id(tree, root))};
    for (int i = 0; i < tree.nbinner; i++)
        shape.push_back(uint64_t(tree.inner[i].weight) << 20 | uint64_t(node_id(tree, tree.inner[i].child[0])) << 10 |
                        uint64_t(node_id(tree, tree.inner[i].child[1])));
    return shape;
}

// Ties, zero weights and sums that wrap past 32 bits all follow the rules.
TEST_F(CrunchTest, TreeBuildKeepsItsTieRules)
{
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; round++) {
        uint32_t weights[256];
        for (uint32_t& weight : weights) {
            uint32_t r = next() >> 8;
            switch (round % 5) {
            case 0: weight = r % 3; break; // mostly ties
            case 1: weight = r % 2 == 0 ? 0 : r % 1000; break;
            case 2: weight = 0xFFFFFFF0u + r % 16; break; // sums wrap
            case 3: weight = r % 4 == 0 ? next() : 0; break;
            default: weight = (r % 50) * (r % 50); break;
            }
        }
        auto* built = new zt_tcrunchtree{};
        for (int s = 0; s < 256; s++) {
            built->leaf[s] = zt_tcrunchnode{s, weights[s], 0, {nullptr, nullptr}, nullptr, nullptr, nullptr};
            built->leaf[s].previous = s > 0 ? &built->leaf[s - 1] : nullptr;
            built->leaf[s].next = s < 255 ? &built->leaf[s + 1] : nullptr;
        }
        zt_tcrunchnode* root = &built->leaf[0];
        zt_crunch_pack4_buildtree(&root, built);
        auto* reference = new zt_tcrunchtree{};
        zt_tcrunchnode* expected = reference_tree(*reference, weights);
        EXPECT_EQ(tree_shape(*built, root), tree_shape(*reference, expected)) << "round " << round;
        EXPECT_EQ(root->previous, nullptr);
        EXPECT_EQ(root->next, nullptr);
        delete reference;
        delete built;
    }
}

// A stream that claims far more symbols than its bits can code is refused; the decoder stops
// once it has used up its bits rather than decode the rest from padding.
TEST_F(CrunchTest, HuffmanStreamsClaimingMoreThanTheirBitsAreRefused)
{
    Bytes input = join({noise(400, 5, 40), repeat("a", 300)});
    for (int method : {4, 5}) {
        Bytes packed = pack(input, method);
        int claimed = static_cast<int>(packed.size()) * ZT_CRUNCH_MAXRATIO;
        Unpacked back = unpack(packed, claimed, method);
        EXPECT_EQ(back.result, -1) << method;
        EXPECT_EQ(back.data, Bytes(static_cast<size_t>(claimed), 0)) << method;
        EXPECT_EQ(back.consumed, 0) << method;
    }
}

TEST_F(CrunchTest, OneContextServesManyDecodes)
{
    zt_tcrunchtree* tree = new zt_tcrunchtree;
    for (const Corpus& c : corpus())
        for (int method : {4, 5}) {
            Bytes packed = pack(c.data, method);
            Bytes out(c.data.size());
            const unsigned char* src = packed.data();
            unsigned char* dst = out.data();
            int size = static_cast<int>(out.size());
            int result = method == 4
                             ? zt_crunch_fastunpack4(tree, &src, static_cast<int>(packed.size()), &dst, size)
                             : zt_crunch_fastunpack5(tree, &src, static_cast<int>(packed.size()), &dst, 0, size);
            EXPECT_EQ(result, 0) << c.what;
            EXPECT_TRUE(out == c.data) << c.what;
        }
    delete tree;
}

// Every shortened stream is refused: the decoders never read past the bytes they are given,
// and leave a zero-filled destination and their pointers unmoved.
TEST_F(CrunchTest, TruncatedStreamsAreRefused)
{
    Bytes input = join({repeat("truncate me ", 10), Bytes(140, 'z'), noise(300, 12, 5)});
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        Bytes packed = pack(input, method);
        for (size_t cut = 0; cut < packed.size(); cut++) {
            Bytes shortened(packed.begin(), packed.begin() + static_cast<long>(cut));
            Unpacked back = unpack(shortened, static_cast<int>(input.size()), method);
            ASSERT_EQ(back.result, -1) << "method " << method << " cut " << cut;
            ASSERT_EQ(back.data, Bytes(input.size(), 0)) << "method " << method << " cut " << cut;
            ASSERT_EQ(back.consumed, 0);
            ASSERT_EQ(back.produced, 0);
        }
    }
}

struct BadStream
{
    const char* what;
    int method;
    Bytes stream;
    int size;
};

const BadStream kBadStreams[] = {
    {"run past the unpacked size", 1, {0x80, 'a', 0x05, 'b'}, 3},
    {"literals past the unpacked size", 1, {0x83, 'a', 'b', 'c', 'd'}, 2},
    {"run without its byte", 1, {0x80, 'a', 0x05}, 7},
    {"method-1 length of zero", 2, {0, 0, 0, 0, 0xFF, 0xFF}, 4},
    {"method-1 length beyond the stream", 2, {0xFF, 0xFF, 0, 0, 0x00}, 4},
    {"method-2 length field cut", 2, {0x01, 0x00}, 1},
    {"match before the destination", 3, {0xC0, 0x00}, 1},
    {"long match before the destination", 3, {0x00, 'a', 0x80, 0x00, 0x01}, 2},
    {"group past the unpacked size", 3, {0x03, 'a', 'b', 'c', 'd'}, 2},
    {"empty stream", 3, {}, 1},
    {"empty Huffman stream", 4, {}, 1},
    {"weight table cut", 4, Bytes(20, 0), 1},
    {"stored bytes short", 0, {'a', 'b', 'c'}, 4},
    {"unknown method", 6, {'a', 'b', 'c', 'd'}, 4},
    {"negative method", -1, {'a', 'b', 'c', 'd'}, 4},
};

TEST_F(CrunchTest, BadStreamsAreRefused)
{
    for (const BadStream& c : kBadStreams) {
        Unpacked back = unpack(c.stream, c.size, c.method);
        EXPECT_EQ(back.result, -1) << c.what;
        EXPECT_EQ(back.data, Bytes(static_cast<size_t>(c.size), 0)) << c.what;
        EXPECT_EQ(back.produced, 0) << c.what;
    }
    // A method-5 stream whose LZ groups overrun the unpacked size, and one whose match reaches
    // before the destination.
    for (const Bytes& groups : {Bytes{0x03, 'a', 'b', 'c', 'd'}, Bytes{0x00, 'a', 0xC0, 0x05}}) {
        Unpacked back = unpack(pack(groups, 4), 2, 5);
        EXPECT_EQ(back.result, -1);
    }
    Bytes checked(4, 1);
    EXPECT_EQ(zt_crunch_unpackcheck("abcd", 4, checked.data(), 4, 0), 0);
    EXPECT_EQ(zt_crunch_unpackcheck("abcd", -1, checked.data(), 4, 3), -1);
    EXPECT_EQ(checked, Bytes(4, 0));
}

TEST_F(CrunchTest, EmptyInputsAndSizes)
{
    EXPECT_EQ(zt_crunch_getsize(0), 65536);
    EXPECT_EQ(zt_crunch_getsize(1000), 67536);
    EXPECT_EQ(zt_crunch_getsize(ZT_CRUNCH_MAXSIZE), (1 << 30) + 65536);
    EXPECT_EQ(zt_crunch_getsize(INT32_MAX), INT32_MAX);
    unsigned char out[4] = {7, 7, 7, 7};
    for (int method = -1; method <= 6; method++) {
        int size = 0;
        zt_crunch_pack("abcd", nullptr, out, 0, &size, method);
        EXPECT_EQ(size, 0);
        size = -3;
        zt_crunch_pack("abcd", nullptr, out, 0, &size, method);
        EXPECT_EQ(size, -3);
        const unsigned char* src = out;
        unsigned char* dst = out;
        EXPECT_EQ(zt_crunch_unpack(&src, 4, &dst, 0, method), 0);
        EXPECT_EQ(src, out);
        EXPECT_EQ(dst, out);
    }
    EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 7));
    int size = 4;
    zt_crunch_pack("abcd", nullptr, out, 0, &size, 6);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 7));
}
} // namespace
