#pragma once
// The filter both file lists get while the conversion mode is on: the media
// extensions, lower case first, then upper case.
inline constexpr const char* kMediaFilter =
    "*.3gp;*.3gpp;*.aif;*.aiff;*.aifc;*.asf;*.wma;*.wmv;*.avi;*.caf;*.ffm;*.flv;*.avm2;*.fli;*.flc;*.gif;*.mkv;"
    "*.mk3d;*.mka;*.mks;*.mov;*.qt;*.mpg;*.mp2;*.mp3;*.mp4;*.mpeg;*.mp1;*.m1v;*.m1a;*.m2a;*.mpa;*.mpv;*.m2v;*.mp2;"
    "*.m4a;*.m4p;*.m4b;*.m4r;*.m4v;*.ps;*.ts;*.ogg;*.spx;*.rm;*.wav;*.webm;*.yuv;*.gif;*.bmp;*.dib;*.dpx;*.jpg;"
    "*.jpeg;*.jpe;*.jfif;*.pam;*.pbm;*.pcx;*.pgm;*.pic;*.png;*.ppm;*.ptx;*.sgi;*.ras;*.tif;*.tiff;*.tga;*.3GP;*.AIF;"
    "*.AIFF;*.AIFC;*.ASF;*.WMA;*.WMV;*.AVI;*.CAF;*.FFM;*.FLV;*.AVM2;*.FLI;*.FLC;*.GIF;*.MKV;*.MK3D;*.MKA;*.MKS;*.MOV;"
    "*.QT;*.MPG;*.MP2;*.MP3;*.MP4;*.MPEG;*.MP1;*.M1V;*.M1A;*.M2A;*.MPA;*.MPV;*.M2V;*.MP2;*.M4A;*.M4P;*.M4B;*.M4R;"
    "*.M4V;*.PS;*.TS;*.OGG;*.SPX;*.RM;*.WAV;*.WEBM;*.YUV;*.GIF;*.BMP;*.DIB;*.DPX;*.JPG;*.JPEG;*.JPE;*.JFIF;*.PAM;"
    "*.PBM;*.PCX;*.PGM;*.PIC;*.PNG;*.PPM;*.PTX;*.SGI;*.RAS;*.TIF;*.TIFF;*.TGA";
