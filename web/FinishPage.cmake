# After the page is linked: the web app manifest beside it, the service worker with the page's
# files and their version, a gzip twin of each file that compresses (served by
# scripts/web-serve.py), and the list of the page's files (.page-files, for scripts/web --bundle).
#   cmake -DPAGE=build/web -DSOURCE=. -P web/FinishPage.cmake
configure_file(${SOURCE}/packaging/manifest.webmanifest ${PAGE}/manifest.webmanifest COPYONLY)

# The runtime's files as this build makes them (a threaded build has its worker script too).
set(files "")
foreach(name index.html index.js index.wasm index.data index.worker.js manifest.webmanifest)
  if(EXISTS ${PAGE}/${name})
    list(APPEND files ${name})
  endif()
endforeach()
file(GLOB icons RELATIVE ${PAGE} ${PAGE}/icons/*.png)
list(SORT icons)
list(APPEND files ${icons})

# The version: the contents of every file and of the worker itself.
set(digests "")
foreach(name ${files} )
  file(SHA256 ${PAGE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
file(SHA256 ${SOURCE}/web/service-worker.js digest)
string(APPEND digests "service-worker.js ${digest}\n")
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 BF_PAGE_VERSION)
list(TRANSFORM files PREPEND "'" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "'")
list(JOIN quoted ", " BF_PAGE_FILES)
configure_file(${SOURCE}/web/service-worker.js ${PAGE}/sw.js @ONLY)
list(APPEND files sw.js)

# PNGs are compressed already; the rest shrinks by half or more.
foreach(name ${files})
  if(NOT name MATCHES "\\.png$")
    file(ARCHIVE_CREATE OUTPUT ${PAGE}/${name}.gz PATHS ${PAGE}/${name} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
  endif()
endforeach()
list(JOIN files "\n" listing)
file(WRITE ${PAGE}/.page-files "${listing}\n")
