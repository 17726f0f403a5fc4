/*
 * Exercises the device's vertex and index buffers from creation through locking and drawing to
 * release, judging them by return codes and by pixels read back. Each test gets a fresh window and
 * device from the fixture, and the device's vertex format stays set until a reset. Rectangles
 * given in pixels become vertices, go into buffers that the test itself must release, and are
 * drawn between BeginScene and EndScene. The frame is then read from the back buffer without
 * presenting it, so the expected pixels follow directly from the rectangle's position and size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "d3d9_test_window.h"

namespace {

using d3d9_test_window::openTestWindow;
using d3d9_test_window::pixelProjection;

constexpr uint32_t kBlack = 0xFF000000u;
// Must describe the same layout as Vertex: the position first, then the diffuse colour.
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Copied byte for byte into the buffers and used as the stream stride: three floats and a 32-bit
// colour make 16 bytes. A new or reordered field needs a matching change in kFvf.
struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
};

class BufferTest : public ::testing::Test {
protected:
    // The pixel coordinates in the tests must stay inside 64 x 48; the rightmost rectangle, the
    // blue one, ends at x 49.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        hwnd_ = openTestWindow(L"D3D9_BUFFER_TEST_CLASS", L"buffer test", kWidth, kHeight);
        ASSERT_NE(hwnd_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        device_ = d3d9_test_window::createPixelDevice(d3d_, hwnd_, kWidth, kHeight, params_);
        ASSERT_NE(device_, nullptr);
        // The draws rely on this format without naming it again; only the test that resets the
        // device has to set it a second time.
        device_->SetFVF(kFvf);
    }

    void TearDown() override
    {
        d3d9_test_window::closeTestDevice(device_, d3d_, hwnd_, "every buffer gave its device back");
    }

    // A vertex buffer holding the given vertices.
    IDirect3DVertexBuffer9* vertexBuffer(const std::vector<Vertex>& vertices, D3DPOOL pool = D3DPOOL_MANAGED,
                                         DWORD usage = D3DUSAGE_WRITEONLY)
    {
        // The caller owns the returned buffer and must release it. The list must not be empty,
        // since a buffer of zero bytes is refused. The size and offset of zero in Lock map the
        // whole buffer.
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(UINT(vertices.size() * sizeof(Vertex)), usage, kFvf, pool,
                                              &vb, nullptr),
                  D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
        EXPECT_EQ(vb->Unlock(), D3D_OK);
        return vb;
    }

    IDirect3DIndexBuffer9* indexBuffer16(const std::vector<uint16_t>& indices)
    {
        IDirect3DIndexBuffer9* ib = nullptr;
        // Two bytes per index, so the six indices of a rectangle take 12 bytes.
        EXPECT_EQ(device_->CreateIndexBuffer(UINT(indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                             D3DPOOL_MANAGED, &ib, nullptr),
                  D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices.data(), indices.size() * 2);
        EXPECT_EQ(ib->Unlock(), D3D_OK);
        return ib;
    }

    d3d9test::Image frame()
    {
        // Called after EndScene in these tests, once the draws of the frame have been issued. A
        // failed read is recorded as a test failure, but the image is still returned.
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(device_, image));
        return image;
    }

    HWND hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

// A w x h rectangle at (x, y) in pixels as four corners (top-left, top-right,
// bottom-right, bottom-left), shifted so that it covers exactly its pixels.
std::vector<Vertex> rect(float x, float y, float w, float h, D3DCOLOR colour)
{
    // Direct3D 9 puts pixel centres at whole coordinates. With x = 2 and w = 10 the edges lie at
    // 1.5 and 11.5, so the centres 2 to 11 are covered and no edge runs through a centre.
    x -= 0.5f;
    y -= 0.5f;
    // Depth 0.5 is nearer than the 1.0 the tests clear to, so the depth test passes. The corners
    // go round the rectangle, which lets a triangle fan draw it without indices.
    return {{x, y, 0.5f, colour}, {x + w, y, 0.5f, colour}, {x + w, y + h, 0.5f, colour}, {x, y + h, 0.5f, colour}};
}

}  // namespace

TEST_F(BufferTest, LocksAreCheckedAndDescribed)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(vb->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.FVF, kFvf);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    void* data = nullptr;
    // 60 + 8 = 68 bytes, four more than the buffer has. The refused locks must leave the buffer
    // unlocked, or the valid lock below would fail too.
    EXPECT_EQ(vb->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL) << "past the end";
    EXPECT_EQ(vb->Lock(65, 0, &data, 0), D3DERR_INVALIDCALL);
    // A size of zero is accepted with an offset inside the buffer; the same size at offset 65 was
    // refused because the start itself is outside.
    EXPECT_EQ(vb->Lock(16, 0, &data, 0), D3D_OK);
    EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL) << "one lock at a time";
    EXPECT_EQ(vb->Unlock(), D3D_OK);
    // The first Unlock ended the only lock, so a second one has nothing to end.
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
    vb->Release();

    IDirect3DIndexBuffer9* ib = nullptr;
    // Twelve bytes would suit six 16-bit indices, so it is the colour format that gets this
    // refused. The refused creations in this test leave no buffer to release.
    EXPECT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateIndexBuffer(12, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
              D3DERR_INVALIDCALL)
        << "dynamic buffers live in the default pool";
    EXPECT_EQ(device_->CreateVertexBuffer(0, 0, kFvf, D3DPOOL_MANAGED, &vb, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(BufferTest, DrawsIndexedAndPlainFromBuffers)
{
    // Two rectangles: indexed 16-bit (red) and plain triangle list (green).
    auto red = rect(2, 2, 10, 6, 0xFFFF0000u);
    auto green = rect(20, 2, 10, 6, 0xFF00FF00u);
    // Writes out the two triangles that the indices 0, 1, 2, 0, 2, 3 pick from the four corners.
    std::vector<Vertex> list = {green[0], green[1], green[2], green[0], green[2], green[3]};
    IDirect3DVertexBuffer9* vbRed = vertexBuffer(red);
    IDirect3DVertexBuffer9* vbGreen = vertexBuffer(list);
    IDirect3DIndexBuffer9* ib = indexBuffer16({0, 1, 2, 0, 2, 3});
    // The same in 32-bit indices with a base vertex (blue).
    auto blue = rect(40, 2, 10, 6, 0xFF0000FFu);
    // Two unused vertices in front make the base vertex matter: with a base of 2, index 0 reads
    // vertex 2, blue's first corner, and index 3 reads vertex 5, the last one.
    std::vector<Vertex> padded = {Vertex{}, Vertex{}};
    padded.insert(padded.end(), blue.begin(), blue.end());
    IDirect3DVertexBuffer9* vbBlue = vertexBuffer(padded, D3DPOOL_DEFAULT, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC);
    IDirect3DIndexBuffer9* ib32 = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(24, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &ib32, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(ib32->Lock(0, 0, &data, 0), D3D_OK);
    const uint32_t wide[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(data, wide, sizeof(wide));
    ib32->Unlock();

    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "outside a scene";
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->SetStreamSource(0, vbRed, 0, sizeof(Vertex));
    device_->SetIndices(ib);
    // Two triangles use all six indices, and the highest, 3, is the last of the four vertices.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // Three triangles need nine indices, but the buffer holds six.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 3), D3DERR_INVALIDCALL)
        << "more indices than the buffer has";
    // Base 1 plus index 3 asks for vertex 4, while the red buffer ends at vertex 3.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL)
        << "an index past the last vertex";
    device_->SetStreamSource(0, vbGreen, 0, sizeof(Vertex));
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // Starting at vertex 1, six vertices would run to vertex 6, one past the last of the list.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    device_->SetStreamSource(0, vbBlue, 0, sizeof(Vertex));
    device_->SetIndices(ib32);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 2), D3D_OK);
    device_->EndScene();
    const auto image = frame();
    d3d9test::writePng("d3d9_buffers_draws.png", image);
    // Red covers x 2 to 11 and y 2 to 7. Both extreme corners are tested along with a neighbour
    // just outside on the left and right, so a shift by one pixel shows.
    EXPECT_EQ(image.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(11, 7), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(12, 7), kBlack);
    EXPECT_EQ(image.pixel(1, 2), kBlack);
    EXPECT_EQ(image.pixel(20, 2), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(29, 7), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(45, 5), 0xFF0000FFu);

    // A released buffer is no longer set: drawing is refused, nothing crashes.
    vbBlue->Release();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // The same call succeeded above and ib32 is still alive; only the vertex buffer has gone.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    device_->EndScene();
    vbRed->Release();
    vbGreen->Release();
    ib->Release();
    ib32->Release();
}

TEST_F(BufferTest, DefaultPoolBuffersBlockResetAndDiscardGivesAFreshStore)
{
    IDirect3DVertexBuffer9* dynamic = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kFvf,
                                          D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    // Filled once, before the reset, and never written again, so the last picture shows whether
    // its contents were kept.
    IDirect3DVertexBuffer9* managed = vertexBuffer(rect(30, 30, 4, 4, 0xFF00FF00u));

    // Fill the dynamic buffer twice with discard: the second contents are drawn.
    for (D3DCOLOR colour : {0xFFFF0000u, 0xFF0000FFu}) {
        void* data = nullptr;
        ASSERT_EQ(dynamic->Lock(0, 0, &data, D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE), D3D_OK);
        const auto quad = rect(2, 2, 8, 8, colour);
        std::memcpy(data, quad.data(), sizeof(Vertex) * 4);
        dynamic->Unlock();
    }
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->SetStreamSource(0, dynamic, 0, sizeof(Vertex));
    // The fan makes triangles 0, 1, 2 and 0, 2, 3 from the four corners.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(frame().pixel(5, 5), 0xFF0000FFu) << "the contents written after the last discard";
    // Reset takes a pointer it can write through, so each attempt gets a new copy and params_
    // keeps its values.
    D3DPRESENT_PARAMETERS params = params_;
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL) << "a default-pool buffer is left";
    dynamic->Release();
    params = params_;
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    // A reset puts the default states back. Lighting would then be on, and with no lights the
    // rectangle would come out black. The projection, vertex format and stream are set again for
    // the same reason.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX projection = pixelProjection(kWidth, kHeight);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetFVF(kFvf);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->SetStreamSource(0, managed, 0, sizeof(Vertex));
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK) << "managed buffers survive";
    device_->EndScene();
    EXPECT_EQ(frame().pixel(31, 31), 0xFF00FF00u);
    managed->Release();
}

// With no texture set, a stage whose first colour argument is the texture ends
// the cascade (vertex colour and alpha pass through); as a second argument the
// missing texture reads opaque black.
TEST_F(BufferTest, MissingTexturesFollowTheReferenceDevice)
{
    // White at alpha 0x80 shows whether the vertex alpha reaches the blend; the opaque white on
    // the right can only turn black through the missing texture.
    IDirect3DVertexBuffer9* left = vertexBuffer(rect(2, 2, 8, 8, 0x80FFFFFFu));
    IDirect3DVertexBuffer9* right = vertexBuffer(rect(20, 2, 8, 8, 0xFFFFFFFFu));
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    device_->SetStreamSource(0, left, 0, sizeof(Vertex));
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);  // the default stage settings
    // Swaps the roles: the vertex colour comes first and the texture second, so the stage now
    // multiplies white by black. Blending goes off so that this product is written as it is.
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetStreamSource(0, right, 0, sizeof(Vertex));
    device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    device_->EndScene();
    const auto image = frame();
    // Red is 255 * 128/255 = 128 from the white, with nothing added by the blue background. Blue
    // gets 128 from the white plus 127 from the background, which makes 255. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(int((image.pixel(5, 5) >> 16) & 0xFF), 128, 1) << "vertex alpha 0x80 blended over blue";
    EXPECT_NEAR(int(image.pixel(5, 5) & 0xFF), 255, 1);
    EXPECT_EQ(image.pixel(25, 5), kBlack) << "white times the missing texture";
    // Lies between the two rectangles, which cover x 2 to 9 and 20 to 27, so it keeps the clear
    // colour.
    EXPECT_EQ(image.pixel(15, 5), 0xFF0000FFu);
    left->Release();
    right->Release();
}
