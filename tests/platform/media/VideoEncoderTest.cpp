// Encoding frames to packets in memory, with every codec the machine offers.
#include "platform/media/VideoEncoder.h"
#include "tests/platform/media/support/MovieFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

namespace video_encoder_tests {

using namespace media;
using namespace media_test;
using Codec = VideoEncoder::Codec;

namespace {

// The colour at the bottom-right quarter of each picture the packets decode to.
std::vector<Colour> decodeColours(Codec codec, const std::vector<VideoEncoder::Packet>& packets) {
    // The decoder is looked up by the encoder's own codec name, so codecName() must return a name
    // that FFmpeg also has a decoder under.
    const AVCodec* decoder = avcodec_find_decoder_by_name(std::string(VideoEncoder::codecName(codec)).c_str());
    EXPECT_TRUE(decoder);
    // The expectation above records a failure but does not leave the function, so a null decoder
    // has to be turned away here.
    if (!decoder) return {};
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    EXPECT_GE(avcodec_open2(context, decoder, nullptr), 0);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<Colour> colours;
    // Takes every picture the decoder has ready. A negative result ends the loop both when more
    // packets are needed and when the stream is finished, so the same lambda serves after each
    // packet and after the final flush.
    const auto receive = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            // The bottom-right quarter on its own, averaged into one pixel (BT.709, video range).
            const std::uint8_t* planes[3];
            for (int p = 0; p < 3; ++p) {
                // The two chroma planes have half the luma's width and height. For a 64 by 48
                // picture the quarter starts at row 24, column 32 in luma, but at row 12, column
                // 16 in chroma.
                const int shift = p == 0 ? 0 : 1;
                planes[p] = frame->data[p] +
                            static_cast<std::ptrdiff_t>(frame->linesize[p]) * ((frame->height / 2) >> shift) +
                            ((frame->width / 2) >> shift);
            }
            std::uint8_t rgb[3] = {};
            std::uint8_t* out[1] = {rgb};
            const int outStride[1] = {3};
            // Area scaling from the quarter's size, 32 by 24 here, down to 1 by 1 averages the
            // whole quarter, which evens out coding noise.
            SwsContext* scaler =
                sws_getContext(frame->width / 2, frame->height / 2, static_cast<AVPixelFormat>(frame->format), 1, 1,
                               AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr);
            const int* matrix = sws_getCoefficients(SWS_CS_ITU709);
            // Without this swscale would use its default BT.601 coefficients and shift the
            // colours. The 0 and 1 after the matrices select video range in and full range out;
            // brightness 0 with contrast and saturation at 1 << 16, fixed point for 1.0, changes
            // nothing else.
            sws_setColorspaceDetails(scaler, matrix, 0, matrix, 1, 0, 1 << 16, 1 << 16);
            // The strides remain those of the full frame, since the plane pointers only point into
            // it.
            sws_scale(scaler, planes, frame->linesize, 0, frame->height / 2, out, outStride);
            sws_freeContext(scaler);
            colours.push_back({rgb[0], rgb[1], rgb[2]});
            av_frame_unref(frame);
        }
    };
    for (const auto& encoded : packets) {
        // Gives the packet its own buffer, with the padding decoders need past the end; the bytes
        // are copied in and released by the unref below.
        av_new_packet(packet, static_cast<int>(encoded.data.size()));
        std::copy(encoded.data.begin(), encoded.data.end(), packet->data);
        // Decoding and presentation times can be equal only because packets come in presentation
        // order, which the test checks before calling this.
        packet->pts = packet->dts = encoded.pts;
        EXPECT_GE(avcodec_send_packet(context, packet), 0);
        av_packet_unref(packet);
        receive();
    }
    // A null packet tells the decoder that no more will come, so pictures it was holding back come
    // out in the last receive().
    avcodec_send_packet(context, nullptr);
    receive();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return colours;
}

}  // namespace

TEST(VideoEncoder, EveryAvailableCodecEncodesFramesThatDecodeBack) {
    const auto preferred = VideoEncoder::preferredCodec();
    ASSERT_TRUE(preferred) << "no video encoder at all";
    int available = 0;
    for (const Codec codec : {Codec::hevc, Codec::h264, Codec::mpeg4}) {
        SCOPED_TRACE(std::string(VideoEncoder::codecName(codec)));
        VideoEncoder::Options options;
        options.codec = codec;
        options.width = 64;
        options.height = 48;
        options.frameRate = 29.97;
        auto made = VideoEncoder::make(options);
        if (!made) {
            // Only codecs after the preferred one may be missing.
            EXPECT_LT(static_cast<int>(*preferred), static_cast<int>(codec)) << made.error();
            continue;
        }
        auto encoder = std::move(made).value();
        ++available;
        // The fractional rate 29.97 must be kept as the exact ratio 2997/100, not rounded to 30.
        EXPECT_EQ(encoder->frameRateNumerator(), 2997);
        EXPECT_EQ(encoder->frameRateDenominator(), 100);

        std::vector<VideoEncoder::Packet> packets;
        // The packet is copied into the vector for later decoding, and returning true tells the
        // encoder to carry on.
        const auto keep = [&](const VideoEncoder::Packet& packet) {
            packets.push_back(packet);
            return true;
        };
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(encoder->encode(*solidFrame(64, 48, frameColour(i)), i == 5, keep)) << encoder->error();
        // An encoder may hold packets back, so the count of eight is only checked once finish()
        // has delivered the rest.
        ASSERT_TRUE(encoder->finish(keep)) << encoder->error();
        EXPECT_EQ(encoder->framesEncoded(), 8);
        EXPECT_FALSE(encoder->encode(*solidFrame(64, 48, frameColour(0)), false, keep)) << "encoded after finishing";

        ASSERT_EQ(packets.size(), 8u);
        for (std::size_t i = 0; i < packets.size(); ++i) {
            // Times count frames, so packet i must carry exactly i.
            EXPECT_EQ(packets[i].pts, static_cast<std::int64_t>(i)) << "packets out of presentation order";
            EXPECT_FALSE(packets[i].data.empty());
        }
        EXPECT_TRUE(packets[0].keyFrame);
        EXPECT_TRUE(packets[5].keyFrame) << "the frame asked to be a key frame";

        const auto colours = decodeColours(codec, packets);
        ASSERT_EQ(colours.size(), 8u);
        for (std::size_t i = 0; i < colours.size(); ++i)
            EXPECT_TRUE(near(colours[i], frameColour(static_cast<int>(i))))
                << "frame " << i << " is " << describe(colours[i]);
    }
    EXPECT_GE(available, 1);
}

TEST(VideoEncoder, RefusesWhatItCannotEncode) {
    struct Case {
        const char* name;
        int width, height;
        double frameRate;
    };
    // The odd width, the negative width and the two frame rates each spoil one value and leave the
    // others usable, so the refusal can be traced to that value.
    for (const Case c : {Case{"odd width", 63, 48, 30}, Case{"too small", 0, 0, 30}, Case{"negative", -2, 48, 30},
                         Case{"no frame rate", 64, 48, 0}, Case{"frame rate too high", 64, 48, 1000}}) {
        VideoEncoder::Options options;
        options.codec = *VideoEncoder::preferredCodec();
        options.width = c.width;
        options.height = c.height;
        options.frameRate = c.frameRate;
        const auto made = VideoEncoder::make(options);
        ASSERT_FALSE(made) << c.name;
        EXPECT_FALSE(made.error().empty()) << c.name;
    }

    VideoEncoder::Options options;
    options.codec = *VideoEncoder::preferredCodec();
    options.width = 32;
    options.height = 32;
    auto made = VideoEncoder::make(options);
    ASSERT_TRUE(made);
    auto encoder = std::move(made).value();
    for (const auto format : {imaging::PixelFormat::bayer16, imaging::PixelFormat::depthFloat16}) {
        // The size matches the encoder's 32 by 32, leaving the pixel format as the reason to
        // refuse. The error must name that format.
        EXPECT_FALSE(encoder->encode(*imaging::PixelBuffer::make(32, 32, format), false, nullptr));
        EXPECT_NE(encoder->error().find(imaging::pixelFormatName(format)), std::string::npos) << encoder->error();
    }
    // Refused pictures do not count as encoded, and the same encoder goes on to the sink check
    // below.
    EXPECT_EQ(encoder->framesEncoded(), 0);
    // A sink that cannot keep a packet stops the encoding.
    bool failed = false;
    for (int i = 0; i < 4 && !failed; ++i)
        failed = !encoder->encode(*solidFrame(32, 32, frameColour(i)), false,
                                  [](const VideoEncoder::Packet&) { return false; });
    // The sink is only called when a packet comes out, which may be later than the frame that
    // caused it. If four frames brought none, finishing must deliver them and fail instead.
    if (!failed) failed = !encoder->finish([](const VideoEncoder::Packet&) { return false; });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(encoder->error().empty());
}

}  // namespace video_encoder_tests
