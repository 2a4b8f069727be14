// Writes a C++ source that defines `Image::GetFaceDetectorModel`: dlib's frontal face detector as dlib's own
// serialisation reads it back. dlib keeps the detector packed, and unpacking it takes half a second that every process
// looking for faces would otherwise spend.
#include <dlib/image_processing/frontal_face_detector.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.cpp\n", argv[0]);
        return 2;
    }
    const std::string model = dlib::get_serialized_frontal_faces();
    // Written beside the target and renamed over it, so that a run that fails half-way leaves no truncated source
    // that a later build would take for up to date.
    const std::filesystem::path target = argv[1];
    std::filesystem::path partial = target;
    partial += ".partial";
    std::ofstream out(partial);
    out << "// Made by the build from dlib's frontal face detector.\n"
           "#include \"Platform/Image/Internal/FaceDetectorModel.h\"\n\n"
           "namespace Image {\n\nnamespace {\n\nconstexpr unsigned char model[] = {";
    constexpr size_t BytesPerLine = 24;
    for (size_t i = 0; i < model.size(); ++i)
        out << (i % BytesPerLine == 0 ? "\n    " : " ") << static_cast<unsigned>(static_cast<unsigned char>(model[i]))
            << ',';
    out << "\n};\n\n} // namespace\n\nstd::span<const unsigned char> GetFaceDetectorModel()\n{\n    return "
           "model;\n}\n\n"
           "} // namespace Image\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], partial.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot replace %s: %s\n", argv[0], target.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
