/*
 * Tests the hand-over between decoding and uploading. Queuing a task raises the in-flight count,
 * DecodeTask reads the file and passes its result to the loader, and Update uploads what has
 * arrived and returns true once loading has ended. Most steps are called directly on the test's
 * thread, so their order is fixed; a few tests use real workers. The loader, the pool, FAST_LOAD
 * and the decoder's flip flag are shared by the whole process, which is why they are reset between
 * tests.
 */
#include "resourcemanager/MultithreadedLoader.h"

#include "Config.h"
#include "engine/resourcemanager/ResourceFixture.h"
#include "resourcemanager/ThreadPool.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <atomic>
#include <chrono>
#include <stb_image.h>
#include <thread>

namespace
{
class MultithreadedLoaderTest : public ResourceFixture
{
protected:
    MultithreadedLoaderTest() { DestroySingleton<MultithreadedLoader>(); }
    ~MultithreadedLoaderTest() override
    {
        // The pool goes first, so that no worker can still hand a result to a loader that is being
        // destroyed.
        ThreadPool::Destroy();
        DestroySingleton<MultithreadedLoader>();
        FAST_LOAD = true;
    }
    // Fetches the singleton anew on each call. A reference kept across DestroySingleton is
    // dangling, so a test that destroys the loader must call this again.
    MultithreadedLoader& Loader() { return **MultithreadedLoader::GetInstance(); }

    // A decoded image whose width names it.
    DecodedImage Decoded(int width)
    {
        const std::string path = Png("w" + std::to_string(width) + ".png", width, 1, 4);
        DecodedImage image = TextureImporter::Decode(path);
        // The handle is attached here, because the upload needs to know which resource receives
        // the texture. The path was never loaded, so this is a placeholder handle.
        image.mHandle = Manager().GetResource<Texture>(path);
        return image;
    }
};

// Images are taken from the end, four at a time. Widths 1 to 5 and then the failed one are pushed,
// so the first Update uploads failed, 5, 4, 3 and returns false, and the second uploads 2 and 1
// and returns true.
TEST_F(MultithreadedLoaderTest, UploadsNewestFirstFourPerCallAndCountsFailedDecodes)
{
    MultithreadedLoader& loader = Loader();
    loader.SetTotal(6);
    for (int width = 1; width <= 5; ++width)
        loader.Push(Decoded(width));
    DecodedImage failed;
    failed.mHandle = Manager().GetResource<Texture>("..//Resources//missing.png");
    loader.Push(failed);
    // Push counts an image as loaded by itself, also a failed one. The fraction is therefore 6 / 6
    // before a single upload has happened: it follows the decodes.
    EXPECT_EQ(loader.Loaded(), 6);
    EXPECT_FLOAT_EQ(loader.Fraction(), 1.0f);

    EXPECT_FALSE(loader.Update());
    ASSERT_EQ(mDevice.mImages.size(), 4u);
    // The failed one was decoded last, so it goes first, as an empty texture.
    EXPECT_FALSE(mDevice.mImages[0].mHadPixels);
    EXPECT_EQ(mDevice.mImages[1].mWidth, 5);
    EXPECT_EQ(mDevice.mImages[2].mWidth, 4);
    EXPECT_EQ(mDevice.mImages[3].mWidth, 3);
    EXPECT_TRUE(mDevice.mImages[1].mClampToEdge);
    ASSERT_NE(failed.mHandle->Get(), nullptr);

    EXPECT_TRUE(loader.Update());
    ASSERT_EQ(mDevice.mImages.size(), 6u);
    EXPECT_EQ(mDevice.mImages[4].mWidth, 2);
    EXPECT_EQ(mDevice.mImages[5].mWidth, 1);
    EXPECT_TRUE(loader.IsFinished());
    EXPECT_TRUE(loader.Update());
}

TEST_F(MultithreadedLoaderTest, EndsWithoutAPoolAndNothingToLoadIsAFullArc)
{
    ASSERT_EQ(ThreadPool::Existing(), nullptr);
    // No total was set, so the fraction must be defined as full and not come from a division by
    // zero.
    EXPECT_FLOAT_EQ(Loader().Fraction(), 1.0f);
    EXPECT_TRUE(Loader().Update());

    MultithreadedLoader partial;
    partial.SetTotal(4);
    partial.CountLoaded();
    EXPECT_FLOAT_EQ(partial.Fraction(), 0.25f);
    // Five more make 6 of 4, which would be 1.5; the fraction stops at 1.
    for (int i = 0; i < 5; ++i)
        partial.CountLoaded();
    EXPECT_FLOAT_EQ(partial.Fraction(), 1.0f);
}

TEST_F(MultithreadedLoaderTest, AFailedDecodeIsReportedByTheWorkerAndAgainAtUpload)
{
    const std::string corrupt = Text("corrupt.png", "not a png");
    const std::string absent = "..//Resources//absent.png";
    for (const auto& [path, reason] : {std::pair<std::string, std::string>{corrupt, "unknown image type"},
                                       std::pair<std::string, std::string>{absent, "no such file"}})
    {
        MultithreadedLoader& loader = Loader();
        TResource<Texture>* handle = Manager().GetResource<Texture>(path);
        // DecodeTask lowers the in-flight count again, so it needs the queued task that a pool
        // submission would have announced.
        loader.TaskQueued();
        testing::internal::CaptureStderr();
        TextureImporter::DecodeTask(path, handle);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error stbi_load: " + path + ": " + reason + "\n");
        EXPECT_EQ(loader.Loaded(), 1) << "the arcs must still reach their end";
        EXPECT_EQ(loader.InFlight(), 0);

        testing::internal::CaptureStderr();
        EXPECT_TRUE(loader.Update());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error when loading texture from file: " + path + ": " + reason + "\n");
        ASSERT_NE(handle->Get(), nullptr);
        EXPECT_EQ(handle->Get()->mWidth, 0);
        const FakeTextureDevice::Image* image = mDevice.Find(handle->Get()->mId);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->mHadPixels);
        // The next round expects Loaded to be 1 again, so it needs a fresh loader. The reference
        // above ends with this call.
        DestroySingleton<MultithreadedLoader>();
    }
}

TEST_F(MultithreadedLoaderTest, ADecodeInFlightHoldsLoadingOpenAndAnEndedLoaderUploadsNothing)
{
    const std::string path = Png("late.png");
    TResource<Texture>* handle = Manager().GetResource<Texture>(path);
    MultithreadedLoader& loader = Loader();
    loader.TaskQueued();
    // Nothing has arrived yet, but a task is still in flight. If Update looked at the waiting
    // images alone, it would report the end here and the late picture would be lost.
    EXPECT_FALSE(loader.Update());
    EXPECT_FALSE(loader.Update());
    TextureImporter::DecodeTask(path, handle);
    EXPECT_TRUE(loader.Update());
    ASSERT_NE(Uploaded(handle), nullptr);

    const std::size_t uploads = mDevice.mImages.size();
    // The loader has already reported its end. A result that arrives now is dropped at Update, so
    // the upload count must stay as it was.
    loader.TaskQueued();
    TextureImporter::DecodeTask(path, handle);
    EXPECT_TRUE(loader.Update());
    EXPECT_EQ(mDevice.mImages.size(), uploads);
}

// The Spine folder's listing queues each atlas page, and the atlas queues it again at once: one decode, one
// upload. A reload asked for once the file is being read decodes again.
TEST_F(MultithreadedLoaderTest, ASecondDecodeOfAHandleStillWaitingToReadIsDropped)
{
    const std::string path = Png("page.png");
    TResource<Texture>* handle = Manager().GetResource<Texture>(path);
    MultithreadedLoader& loader = Loader();
    EXPECT_TRUE(loader.QueueDecode(handle));
    EXPECT_FALSE(loader.QueueDecode(handle));
    const std::string otherPath = Png("other.png");
    TResource<Texture>* other = Manager().GetResource<Texture>(otherPath);
    EXPECT_TRUE(loader.QueueDecode(other));
    // Three requests but two tasks: the refused one must not be counted, or no decode would ever
    // bring the count back to zero and loading would not end.
    EXPECT_EQ(loader.InFlight(), 2);

    TextureImporter::DecodeTask(path, handle);
    TextureImporter::DecodeTask(otherPath, other);
    EXPECT_EQ(loader.Loaded(), 2);
    EXPECT_EQ(loader.InFlight(), 0);
    EXPECT_TRUE(loader.Update());

    DestroySingleton<MultithreadedLoader>();
    MultithreadedLoader& again = Loader();
    EXPECT_TRUE(again.QueueDecode(handle));
    // Marks the point where the file is being read. From here a new request for the same handle is
    // no longer a duplicate.
    again.DecodeStarted(handle);
    EXPECT_TRUE(again.QueueDecode(handle)) << "the first is reading already: the file may have changed";
    EXPECT_EQ(again.InFlight(), 2);
}

TEST_F(MultithreadedLoaderTest, ThePoolAlwaysHasAWorker)
{
    EXPECT_GE(ThreadPool::DefaultWorkerCount(), 1u);
    ThreadPool pool(0);
    // A pool of zero workers would accept tasks and run none, so the request for 0 is raised to 1.
    EXPECT_EQ(pool.WorkerCount(), 1u);
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i)
        pool.AddTask([&ran] { ++ran; });
    // Waits at most about 500 * 2 ms, one second, and stops early once the three tasks have run.
    for (int i = 0; i < 500 && ran < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ran, 3);
}

TEST_F(MultithreadedLoaderTest, MainListDecodesOnThePoolAndLoadingEnds)
{
    const std::string a = Png("Textures/a.png", 2, 2), b = Png("Textures/b.png", 3, 2);
    Text("to_load_loading_screen.TXT", "Textures/logo.png\n");
    Png("Textures/logo.png", 4, 4);
    Text("to_load_sounds.TXT", "");
    Text("to_load.TXT", "Textures/a.png\nTextures/b.png\nTextures/missing.png\n");
    FAST_LOAD = true;
    // The 3 matches the entries of the main list, the missing picture included.
    EXPECT_EQ(Manager().LoadAll(), 3);
    // The loading-screen list is in before the first frame.
    EXPECT_NE(Manager().GetResource<Texture>("..//Resources//Textures/logo.png")->Get(), nullptr);
    ASSERT_NE(ThreadPool::Existing(), nullptr);

    ASSERT_TRUE(FinishLoading());
    EXPECT_EQ(ThreadPool::Existing(), nullptr);
    EXPECT_EQ(Loader().InFlight(), 0);
    EXPECT_EQ(Loader().Loaded(), 4);
    EXPECT_FLOAT_EQ(Loader().Fraction(), 1.0f);
    for (const std::string& path : {a, b})
        EXPECT_NE(Uploaded(Manager().GetResource<Texture>(path)), nullptr) << path;
}

TEST_F(MultithreadedLoaderTest, WorkersLeaveTheDecodersFlipFlagAlone)
{
    const std::string path = Png("rows.png", 1, 2, 4);
    stbi_set_flip_vertically_on_load(0);
    std::thread worker([&] { TextureImporter::DecodeTask(path, Manager().GetResource<Texture>(path)); });
    // Joining first makes sure the worker is finished before this thread decodes. Had the worker
    // set the flag, the decode below would put the file's second row first.
    worker.join();
    DecodedImage image = TextureImporter::DecodeFile(path);
    ASSERT_NE(image.mPixels, nullptr);
    // Unflipped: the file's first row comes first.
    EXPECT_EQ(image.mPixels[0], TestPngByte(0, 0));
    // DecodeFile leaves the pixels to its caller, who has to free them with the decoder's own
    // function.
    stbi_image_free(image.mPixels);
    TextureImporter::PrepareDecoder();
}
TEST_F(MultithreadedLoaderTest, ASynchronousLoadLeavesTheFlipFlagToTheRunningPool)
{
    // Stands in for "the pool set it": any write from LoadNow now shows as a flipped upload.
    ASSERT_NE(*ThreadPool::GetInstance(), nullptr);
    stbi_set_flip_vertically_on_load(0);
    const std::string path = Png("rows.png", 1, 2, 4);
    TResource<Texture>* handle = TextureImporter::LoadNow(path, nullptr);
    const FakeTextureDevice::Image* image = Uploaded(handle);
    // Called before the assertions, because a failed ASSERT leaves the test at once and later
    // tests would inherit the cleared flag.
    TextureImporter::PrepareDecoder();
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(image->mPixels.empty());
    EXPECT_EQ(image->mPixels[0], TestPngByte(0, 0));
    // LoadNow was called directly and not through the manager, so the test owns this handle.
    delete handle;
}
} // namespace
