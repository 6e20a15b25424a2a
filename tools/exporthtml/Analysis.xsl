<?xml version="1.0" encoding="UTF-8"?>
<!--
  The page of one class, made from its analysis document (root element each-analyzed-data).

  What the reader gets: the event and the class, links to the pages of every class, the results
  table, a chart of the time lost on every leg, and the split table with each leg's winner, the
  three best laps of each leg and the large misses marked. Everything is readable without script:
  every runner row has an anchor (#r-1 is the first row), and a link to one marks that row through
  :target. The inline script adds what needs a reader's choice: choosing runners (kept in the
  address as #r-3,r-7), a chart of their time behind a reference at every control, their time lost
  beside the class average, ordering by a leg and the time behind the leader in the split cells.
  The script reads its figures from the split cells' lines, which show every time to the second,
  and no name from the data ever passes through script text. No web fonts, nothing fetched.

  The style, the script and the texts are kept beside this file, in page.css, page.js and
  PageTexts.xml. The build puts each in place of its placeholder below (a processing instruction named join), which makes the
  Analysis.xsl that lies beside the program and is installed: one self-contained style sheet.

  Every text of the page comes from the table of page texts (PageTexts.xml, joined in below); the
  document's language attribute chooses the language.

  Times come as h:nn:ss and are shown without a zero hour (0:01:49 shows as 1:49). The marks "-",
  ">" and "X" (no time, skipped control, disqualified leg) are shown as they stand. Where a time is
  one, the document gives its whole seconds as well (lap-seconds, split-seconds, miss-seconds,
  result-seconds): the figures reckoned with and handed to the script.
  XSLT 1.0 without extensions, so any processor can apply it.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:v="urn:vesk:page-texts" exclude-result-prefixes="v">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:key name="leg" match="leg" use="@index"/>
  <xsl:key name="control" match="control" use="@index"/>

  <!-- The page texts (PageTexts.xml), joined by the build. -->
  <?join PageTexts.xml?>

  <!-- A miss counts as large from this many seconds on, or from a fifth of the lap when it is at
       least the smaller figure; it counts as small (faded) under both of the small figures, so
       that the real mistakes stand out. -->
  <xsl:variable name="large-miss" select="60"/>
  <xsl:variable name="large-miss-least" select="20"/>
  <xsl:variable name="small-miss" select="10"/>
  <xsl:variable name="small-miss-per-lap" select="20"/>

  <xsl:variable name="data" select="/each-analyzed-data"/>
  <!-- The runners of a group of rows (of the results and of the split table), which the browser
       lays out only when it is in view; a page made in pieces has a group per piece. An even
       number keeps the rows' stripes going from group to group. -->
  <xsl:param name="runners-per-group" select="24"/>

  <!-- A large class's page can be made in pieces: the page of its document without runners
       (part "page", the default), and the rows of its runners, a range at a time (part "rows": the
       results rows and the split rows, each list in an element of its own). The rows' anchors
       count from first, and the time behind is measured from winner-result, the result of the
       class's first runner with a time. With the defaults, a whole document makes the whole page. -->
  <xsl:param name="part" select="'page'"/>
  <xsl:param name="first" select="1"/>
  <xsl:param name="winner-result" select="string($data/runner[contains(@result, ':')][1]/@result)"/>
  <!-- While a race runs the page reloads itself every refresh seconds (0: never), keeping its
       address and with it the reader's view, and says when its data was read (updated). -->
  <xsl:param name="refresh" select="0"/>
  <xsl:param name="updated" select="''"/>
  <!-- The document's language when the table knows it, else English. -->
  <xsl:variable name="lang">
    <xsl:choose>
      <xsl:when test="contains(' ja de fr sv no fi cs es ', concat(' ', $data/@language, ' '))
                      and string-length($data/@language) = 2">
        <xsl:value-of select="$data/@language"/>
      </xsl:when>
      <xsl:otherwise>en</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="texts" select="document('')/*/v:texts/v:t"/>
  <xsl:variable name="leg-count" select="number($data/@controls) + 1"/>
  <xsl:variable name="winner-seconds">
    <xsl:call-template name="seconds">
      <xsl:with-param name="text" select="$winner-result"/>
    </xsl:call-template>
  </xsl:variable>
  <!-- Texts used in every row, looked up once. -->
  <xsl:variable name="t-leg"><xsl:call-template name="text"><xsl:with-param name="k" select="'leg'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-lost-on-leg"><xsl:call-template name="text"><xsl:with-param name="k" select="'lost-on-leg'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-missing"><xsl:call-template name="text"><xsl:with-param name="k" select="'missing'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-ran-with"><xsl:call-template name="text"><xsl:with-param name="k" select="'ran-with'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-ran-with-controls"><xsl:call-template name="text"><xsl:with-param name="k" select="'ran-with-controls'"/></xsl:call-template></xsl:variable>
  <!-- Whether a split cell may have more than its times: the lap's pace (the legs' lengths are
       known) or the mark of a control passed with another runner. Most pages have neither, and a
       cell then tests nothing more. -->
  <xsl:variable name="cell-extras" select="boolean($data/@leg-metres or $data/@ran-with)"/>
  <xsl:variable name="t-km"><xsl:call-template name="text"><xsl:with-param name="k" select="'km'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-per-km"><xsl:call-template name="text"><xsl:with-param name="k" select="'per-km'"/></xsl:call-template></xsl:variable>
  <xsl:variable name="t-finish"><xsl:call-template name="text"><xsl:with-param name="k" select="'finish'"/></xsl:call-template></xsl:variable>

  <!-- An entry's text in the page's language; in English where it has none. -->
  <xsl:template match="v:t" mode="text">
    <xsl:value-of select="@*[local-name() = $lang] | self::*[not(@*[local-name() = $lang])]/@en"/>
  </xsl:template>

  <xsl:template name="text">
    <xsl:param name="k"/>
    <xsl:apply-templates select="$texts[@k = $k]" mode="text"/>
  </xsl:template>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="$part = 'rows'">
        <rows>
          <tbody><xsl:apply-templates select="each-analyzed-data/runner" mode="result"/></tbody>
        </rows>
        <rows>
          <tbody class="runners">
            <xsl:apply-templates select="each-analyzed-data/runner" mode="splits"/>
          </tbody>
        </rows>
      </xsl:when>
      <xsl:otherwise>
        <xsl:text disable-output-escaping="yes">&lt;!DOCTYPE html&gt;</xsl:text>
        <xsl:apply-templates select="each-analyzed-data"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="each-analyzed-data">
    <html lang="{$lang}">
      <xsl:if test="number($refresh) &gt; 0">
        <xsl:attribute name="data-refresh"><xsl:value-of select="$refresh"/></xsl:attribute>
      </xsl:if>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <meta name="generator" content="VeskExportHtml"/>
        <title>
          <xsl:value-of select="@data-set-name"/>
          <xsl:if test="string(@event-name)">
            <xsl:text> · </xsl:text>
            <xsl:value-of select="@event-name"/>
          </xsl:if>
        </title>
        <xsl:if test="number($refresh) &gt; 0">
          <noscript><meta http-equiv="refresh" content="{$refresh}"/></noscript>
        </xsl:if>
        <style>
          <!-- page.css, joined by the build. -->
          <?join page.css?>
        </style>
      </head>
      <body>
        <header class="page">
          <p class="event">
            <span class="event-name"><xsl:value-of select="@event-name"/></span>
            <xsl:if test="string(@event-date)">
              <span class="event-date"><xsl:value-of select="@event-date"/></span>
            </xsl:if>
            <xsl:if test="string(@terrain)">
              <span class="terrain"><xsl:value-of select="@terrain"/></span>
            </xsl:if>
          </p>
          <h1><xsl:value-of select="@data-set-name"/></h1>
          <xsl:if test="string($updated)">
            <p class="live" role="status">
              <xsl:call-template name="text"><xsl:with-param name="k" select="'live-updated'"/></xsl:call-template>
              <xsl:value-of select="$updated"/>
            </p>
          </xsl:if>
          <p class="facts">
            <xsl:if test="number(@length) &gt; 0">
              <span>
                <xsl:value-of select="format-number(@length div 1000, '0.0')"/>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'km'"/></xsl:call-template>
              </span>
            </xsl:if>
            <xsl:if test="number(@climb) &gt; 0">
              <span>
                <xsl:value-of select="@climb"/>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'climb'"/></xsl:call-template>
              </span>
            </xsl:if>
            <span>
              <xsl:value-of select="@controls"/>
              <xsl:call-template name="text"><xsl:with-param name="k" select="'controls'"/></xsl:call-template>
            </span>
            <span>
              <xsl:value-of select="@runners"/>
              <xsl:call-template name="text"><xsl:with-param name="k" select="'runners'"/></xsl:call-template>
            </span>
          </p>
          <xsl:if test="string(@comparison-note)">
            <p class="comparison-note"><xsl:value-of select="@comparison-note"/></p>
          </xsl:if>
        </header>
        <xsl:call-template name="class-list"/>
        <main>
          <section aria-labelledby="results-title">
            <h2 id="results-title">
              <xsl:call-template name="text"><xsl:with-param name="k" select="'results'"/></xsl:call-template>
            </h2>
            <!-- A class without runners (a relay leg nobody has run yet, say) says so. -->
            <xsl:if test="@runners = 0">
              <p class="no-runners">
                <xsl:call-template name="text"><xsl:with-param name="k" select="'no-runners'"/></xsl:call-template>
              </p>
            </xsl:if>
            <p class="legend">
              <span>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-cruise'"/></xsl:call-template>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'cruise-explained'"/></xsl:call-template>
              </span>
            </p>
            <div class="scroll fit">
              <table id="results" class="results">
                <xsl:if test="@split-analysis-from or @split-analysis-held">
                  <xsl:attribute name="class">results held</xsl:attribute>
                </xsl:if>
                <thead>
                  <xsl:call-template name="print-title">
                    <xsl:with-param name="columns" select="10"/>
                  </xsl:call-template>
                  <tr>
                    <th scope="col" class="num">#</th>
                    <th scope="col" class="name">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'name'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="club">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'club'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'result'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'behind'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num wide">
                      <xsl:attribute name="title">
                        <xsl:call-template name="text"><xsl:with-param name="k" select="'cruise-explained'"/></xsl:call-template>
                      </xsl:attribute>
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'cruise'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num wide">
                      <xsl:attribute name="title">
                        <xsl:call-template name="text"><xsl:with-param name="k" select="'miss-rate-explained'"/></xsl:call-template>
                      </xsl:attribute>
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'miss-rate'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'lost'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="num wide">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'without'"/></xsl:call-template>
                    </th>
                    <th scope="col" class="spark wide">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'lost-per-leg'"/></xsl:call-template>
                    </th>
                  </tr>
                </thead>
                <!-- The runners in groups, as in the split table. -->
                <xsl:for-each select="runner[(position() - 1) mod $runners-per-group = 0]">
                  <tbody>
                    <xsl:apply-templates select=". | following-sibling::runner[position() &lt; $runners-per-group]" mode="result">
                      <xsl:with-param name="before" select="(position() - 1) * $runners-per-group"/>
                    </xsl:apply-templates>
                  </tbody>
                </xsl:for-each>
                <xsl:if test="not(runner)">
                  <tbody></tbody>
                </xsl:if>
              </table>
            </div>
          </section>
          <xsl:choose>
            <!-- Held back while runners of the class are still to start: the results alone. -->
            <xsl:when test="@split-analysis-from or @split-analysis-held">
              <p class="embargo" role="status">
                <xsl:choose>
                  <xsl:when test="@split-analysis-from">
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'embargo-from'"/></xsl:call-template>
                    <xsl:value-of select="@split-analysis-from"/>
                  </xsl:when>
                  <xsl:otherwise>
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'embargo-unknown'"/></xsl:call-template>
                  </xsl:otherwise>
                </xsl:choose>
              </p>
            </xsl:when>
            <xsl:otherwise>
              <!-- Filled by the script once runners are chosen; without script it stays hidden. -->
              <section id="compare" aria-labelledby="compare-title" hidden="hidden">
                <xsl:if test="string(@leg-metres)">
                  <xsl:attribute name="data-leg-metres"><xsl:value-of select="@leg-metres"/></xsl:attribute>
                </xsl:if>
                <h2 id="compare-title">
                  <xsl:call-template name="text"><xsl:with-param name="k" select="'compare'"/></xsl:call-template>
                </h2>
              </section>
              <section aria-labelledby="chart-title">
                <h2 id="chart-title">
                  <xsl:call-template name="text"><xsl:with-param name="k" select="'lost-per-leg'"/></xsl:call-template>
                </h2>
                <xsl:call-template name="chart"/>
              </section>
              <section aria-labelledby="splits-title">
                <h2 id="splits-title">
                  <xsl:call-template name="text"><xsl:with-param name="k" select="'splits'"/></xsl:call-template>
                </h2>
                <p class="legend">
                  <span>
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-cell'"/></xsl:call-template>
                    <span class="key-miss">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-lost'"/></xsl:call-template>
                    </span>
                  </span>
                  <span class="best">
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-best'"/></xsl:call-template>
                  </span>
                  <span class="top">
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-top'"/></xsl:call-template>
                  </span>
                  <span class="large">
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-large'"/></xsl:call-template>
                  </span>
                  <span class="small">
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-small'"/></xsl:call-template>
                  </span>
                  <span>
                    <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-skip'"/></xsl:call-template>
                  </span>
                  <xsl:if test="@ran-with = 'yes'">
                    <span class="ran-with-rule">
                      <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-ran-with'"/></xsl:call-template>
                    </span>
                  </xsl:if>
                </p>
                <div class="scroll tall">
                  <!-- The widest time and rank of a cell, in characters, for the columns' width. -->
                  <xsl:variable name="longest" select="number(@longest-split-seconds)"/>
                  <table id="splits" role="table"
                         class="splits{substring(' with-pace', 1, 10 * boolean(string(@leg-metres)))}"
                         style="--time-chars: {4 + ($longest &gt;= 600) + 2 * ($longest &gt;= 3600) + ($longest &gt;= 36000)}; --rank-chars: {string-length(@runners) + 2}">
                    <thead>
                      <xsl:call-template name="print-title">
                        <xsl:with-param name="columns" select="$leg-count + 1"/>
                      </xsl:call-template>
                      <tr>
                        <th scope="col" class="name">
                          <xsl:call-template name="text"><xsl:with-param name="k" select="'name'"/></xsl:call-template>
                        </th>
                        <xsl:call-template name="leg-headers"/>
                      </tr>
                    </thead>
                    <tbody class="leaders">
                      <tr>
                        <th scope="row" class="name">
                          <xsl:call-template name="text"><xsl:with-param name="k" select="'leg-winners'"/></xsl:call-template>
                        </th>
                        <xsl:call-template name="leg-winners"/>
                      </tr>
                    </tbody>
                    <!-- The runners in groups, each a row group of its own that the browser lays out
                         only when it is in view. A page made in pieces gets one group per piece. -->
                    <xsl:for-each select="runner[(position() - 1) mod $runners-per-group = 0]">
                      <tbody class="runners">
                        <xsl:apply-templates select=". | following-sibling::runner[position() &lt; $runners-per-group]" mode="splits">
                          <xsl:with-param name="before" select="(position() - 1) * $runners-per-group"/>
                        </xsl:apply-templates>
                      </tbody>
                    </xsl:for-each>
                    <xsl:if test="not(runner)">
                      <tbody class="runners"></tbody>
                    </xsl:if>
                  </table>
                </div>
              </section>
            </xsl:otherwise>
          </xsl:choose>
        </main>
        <footer>
          <p>
            <xsl:call-template name="text"><xsl:with-param name="k" select="'footer'"/></xsl:call-template>
          </p>
        </footer>
        <div id="page-texts" hidden="hidden">
          <xsl:for-each select="$texts[@script = 'yes']">
            <xsl:attribute name="data-{@k}"><xsl:apply-templates select="." mode="text"/></xsl:attribute>
          </xsl:for-each>
        </div>
        <script>
          <!-- page.js, joined by the build. -->
          <?join page.js?>
        </script>
      </body>
    </html>
  </xsl:template>

  <!-- A row at the head of a table that only print shows: every printed page names the class and
       the event, since the head of a table repeats on every page. -->
  <xsl:template name="print-title">
    <xsl:param name="columns"/>
    <tr class="print-title">
      <th colspan="{$columns}">
        <xsl:value-of select="$data/@data-set-name"/>
        <xsl:if test="string($data/@event-name)">
          <xsl:text> · </xsl:text>
          <xsl:value-of select="$data/@event-name"/>
        </xsl:if>
        <xsl:if test="string($data/@event-date)">
          <xsl:text> · </xsl:text>
          <xsl:value-of select="$data/@event-date"/>
        </xsl:if>
      </th>
    </tr>
  </xsl:template>

  <!-- The links to every class page: a row of links, or a list that opens from one line when there
       are too many classes for a phone's screen. A details element needs no script. -->
  <xsl:template name="class-list">
    <xsl:variable name="label">
      <xsl:call-template name="text"><xsl:with-param name="k" select="'classes'"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="count(class) &gt; 12">
        <nav class="classes many" aria-label="{$label}">
          <details>
            <summary>
              <xsl:value-of select="$label"/>
              <xsl:text>: </xsl:text>
              <xsl:value-of select="@data-set-name"/>
            </summary>
            <ul>
              <xsl:call-template name="index-item"/>
              <xsl:apply-templates select="class"/>
            </ul>
          </details>
        </nav>
      </xsl:when>
      <xsl:when test="class">
        <nav class="classes" aria-label="{$label}">
          <ul>
            <xsl:call-template name="index-item"/>
            <xsl:apply-templates select="class"/>
          </ul>
        </nav>
      </xsl:when>
      <!-- An event of more classes than a page lists: its front door lists them. -->
      <xsl:when test="string(@index-page)">
        <nav class="classes" aria-label="{$label}">
          <ul>
            <xsl:call-template name="index-item">
              <xsl:with-param name="k" select="'all-classes'"/>
            </xsl:call-template>
          </ul>
        </nav>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- The link back to the event's front door, where the document names one. -->
  <xsl:template name="index-item">
    <xsl:param name="k" select="'event-index'"/>
    <xsl:if test="string(@index-page)">
      <li class="index">
        <a>
          <xsl:attribute name="href">
            <xsl:text>./</xsl:text>
            <xsl:call-template name="percent-encode">
              <xsl:with-param name="text" select="@index-page"/>
            </xsl:call-template>
          </xsl:attribute>
          <xsl:call-template name="text"><xsl:with-param name="k" select="$k"/></xsl:call-template>
        </a>
      </li>
    </xsl:if>
  </xsl:template>

  <!-- Links to the pages of every class. -->
  <xsl:template match="class">
    <li>
      <a>
        <xsl:attribute name="href">
          <xsl:text>./</xsl:text>
          <xsl:call-template name="percent-encode">
            <xsl:with-param name="text" select="@file-name"/>
          </xsl:call-template>
          <xsl:text>.htm</xsl:text>
        </xsl:attribute>
        <xsl:if test="@class-name = $data/@data-set-name">
          <xsl:attribute name="aria-current">page</xsl:attribute>
        </xsl:if>
        <xsl:value-of select="@class-name"/>
      </a>
    </li>
  </xsl:template>

  <!-- A page name as the path of a link: "%", "#" and "?" percent-encoded, so that the name is
       read as a file name whatever it holds; the serializer encodes what else a path cannot
       carry. Halving keeps the recursion shallow for long names. -->
  <xsl:template name="percent-encode">
    <xsl:param name="text"/>
    <xsl:variable name="length" select="string-length($text)"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '%') or contains($text, '#') or contains($text, '?'))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="$length = 1">
        <xsl:choose>
          <xsl:when test="$text = '%'">%25</xsl:when>
          <xsl:when test="$text = '#'">%23</xsl:when>
          <xsl:otherwise>%3F</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($length div 2)"/>
        <xsl:call-template name="percent-encode">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
        </xsl:call-template>
        <xsl:call-template name="percent-encode">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The controls a runner missed: the control at the end of every skipped leg. -->
  <xsl:template name="missing-controls">
    <xsl:if test="lap[@lap-time = '&gt;']">
      <span class="missing">
        <xsl:value-of select="$t-missing"/>
        <xsl:for-each select="lap[@lap-time = '&gt;']">
          <xsl:if test="position() &gt; 1">, </xsl:if>
          <xsl:value-of select="@index"/>
          <xsl:if test="key('control', @index)">
            <xsl:value-of select="concat(' (', key('control', @index)/@code, ')')"/>
          </xsl:if>
        </xsl:for-each>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- One row of the results table; its id is the runner's anchor, r- and the position in the
       document, which is the result order. -->
  <!-- A results row: its cells carry no class, since a large class has thousands of them; the
       style sheet knows them by their place (rank, name, club, result, behind, cruise speed, miss
       rate, time lost, result without misses, sparkline), as the table's head names them. -->
  <xsl:template match="runner" mode="result">
    <xsl:param name="before" select="0"/>
    <tr id="r-{$first - 1 + $before + position()}">
      <td><xsl:value-of select="@rank"/></td>
      <th scope="row" class="name">
        <xsl:value-of select="@runner-name"/>
        <xsl:if test="@class-name">
          <xsl:text> </xsl:text>
          <span class="class-of"><xsl:value-of select="@class-name"/></span>
        </xsl:if>
        <xsl:if test="string(@club-name)">
          <span class="club-below"><xsl:value-of select="@club-name"/></span>
        </xsl:if>
      </th>
      <td><xsl:value-of select="@club-name"/></td>
      <td>
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result"/>
        </xsl:call-template>
        <xsl:call-template name="missing-controls"/>
      </td>
      <td>
        <xsl:if test="@result-seconds &gt; $winner-seconds and $winner-seconds &gt; 0">
          <xsl:text>+</xsl:text>
          <xsl:call-template name="clock">
            <xsl:with-param name="seconds" select="@result-seconds - $winner-seconds"/>
          </xsl:call-template>
        </xsl:if>
      </td>
      <td><xsl:value-of select="@cruise-speed"/></td>
      <td>
        <xsl:value-of select="@miss-rate"/>
        <xsl:if test="contains(@miss-rate, '.')">%</xsl:if>
      </td>
      <td>
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@total-miss-time"/>
        </xsl:call-template>
      </td>
      <td>
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result-without-miss"/>
        </xsl:call-template>
      </td>
      <td>
        <xsl:if test="lap[@miss-seconds]">
          <xsl:call-template name="sparkline"/>
        </xsl:if>
      </td>
    </tr>
  </xsl:template>

  <!-- A small bar chart of one runner's time lost on every leg, on a fixed scale of three minutes.
       Only the losses that the split table does not fade make a bar, so that the real mistakes
       stand out (and most legs cost nothing to draw). The bars are one path, the large misses
       another, so that a row of a large class adds few nodes and bytes. It is a picture of what
       the split table and the time lost say in figures, hidden from screen readers; the script
       gives it a title with every leg's time lost when a pointer comes over it. Its size and its
       axis (a border) come from the style. -->
  <xsl:template name="sparkline">
    <xsl:variable name="bars" select="lap[@miss-seconds &gt; 0][@miss-seconds &gt;= $small-miss or @miss-seconds * $small-miss-per-lap &gt;= @lap-seconds]"/>
    <svg class="sparkline" viewBox="0 0 {$leg-count * 4} 20" preserveAspectRatio="none" aria-hidden="true">
      <xsl:if test="$bars[@miss-seconds &lt; $large-miss]">
        <path>
          <xsl:attribute name="d">
            <xsl:apply-templates select="$bars[@miss-seconds &lt; $large-miss]" mode="spark-bar"/>
          </xsl:attribute>
        </path>
      </xsl:if>
      <xsl:if test="$bars[@miss-seconds &gt;= $large-miss]">
        <path class="large">
          <xsl:attribute name="d">
            <xsl:apply-templates select="$bars[@miss-seconds &gt;= $large-miss]" mode="spark-bar"/>
          </xsl:attribute>
        </path>
      </xsl:if>
    </svg>
  </xsl:template>

  <!-- One bar of the sparkline as a stroke from the axis up (the style draws it three wide): a
       tenth of the height per second lost beyond a base of one, at most the whole height. -->
  <xsl:template match="lap" mode="spark-bar">
    <xsl:variable name="miss" select="number(@miss-seconds)"/>
    <xsl:variable name="h" select="($miss &gt;= 180) * 19 + not($miss &gt;= 180) * round(10 + $miss) div 10"/>
    <xsl:value-of select="concat('M', (@index - 1) * 4 + 2, ' 19V', 19 - $h)"/>
  </xsl:template>

  <!-- The leg headers: the leg's number and, where the course knows it, the code of the control
       the leg runs to. -->
  <xsl:template name="leg-headers">
    <xsl:param name="leg" select="1"/>
    <xsl:if test="$leg &lt;= $leg-count">
      <th scope="col" class="leg" data-leg="{$leg}">
        <xsl:choose>
          <xsl:when test="$leg = $leg-count"><xsl:value-of select="$t-finish"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$leg"/></xsl:otherwise>
        </xsl:choose>
        <xsl:if test="key('control', string($leg))">
          <span class="code"><xsl:value-of select="key('control', string($leg))/@code"/></span>
        </xsl:if>
        <xsl:if test="key('leg', string($leg))/@metres">
          <span class="metres">
            <xsl:value-of select="format-number(key('leg', string($leg))/@metres div 1000, '0.00')"/>
            <xsl:value-of select="$t-km"/>
          </span>
        </xsl:if>
      </th>
      <xsl:call-template name="leg-headers">
        <xsl:with-param name="leg" select="$leg + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Under the header of the split table: each leg's best lap and who ran it (several names when
       they share it). -->
  <xsl:template name="leg-winners">
    <xsl:param name="leg" select="1"/>
    <xsl:if test="$leg &lt;= $leg-count">
      <xsl:variable name="best" select="key('leg', string($leg))/best"/>
      <td class="leg">
        <xsl:if test="$best">
          <span class="lap">
            <xsl:call-template name="show-time">
              <xsl:with-param name="text" select="$best[1]/@lap-time"/>
            </xsl:call-template>
          </span>
          <!-- A name the cell cuts short keeps its whole text as a title. -->
          <xsl:for-each select="$best">
            <span class="who" title="{@runner-name}"><xsl:value-of select="@runner-name"/></span>
          </xsl:for-each>
        </xsl:if>
      </td>
      <xsl:call-template name="leg-winners">
        <xsl:with-param name="leg" select="$leg + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- One row of the split table: the runner, then one cell per leg. data-r names the runner's
       anchor, the id of its results row. The script reads the figures from the cells' lines, which
       show every time to the second: a list of seconds beside them would say each figure twice, and
       a large class's page would be a fifth larger for it, gzipped a quarter. -->
  <xsl:template match="runner" mode="splits">
    <xsl:param name="before" select="0"/>
    <tr data-r="r-{$first - 1 + $before + position()}">
      <xsl:if test="@start-seconds">
        <xsl:attribute name="data-start"><xsl:value-of select="@start-seconds"/></xsl:attribute>
      </xsl:if>
      <th scope="row" class="name">
        <span class="rank"><xsl:value-of select="@rank"/></span>
        <xsl:text> </xsl:text>
        <span class="runner"><xsl:value-of select="@runner-name"/></span>
        <xsl:if test="@class-name">
          <xsl:text> </xsl:text>
          <span class="class-of"><xsl:value-of select="@class-name"/></span>
        </xsl:if>
        <span class="result">
          <xsl:call-template name="show-time">
            <xsl:with-param name="text" select="@result"/>
          </xsl:call-template>
          <xsl:call-template name="missing-controls"/>
        </span>
        <xsl:for-each select="ran-with">
          <span class="ran-with">
            <xsl:value-of select="concat($t-ran-with, @runner-name, $t-ran-with-controls, @from, '–')"/>
            <xsl:choose>
              <xsl:when test="@to = $leg-count"><xsl:value-of select="$t-finish"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="@to"/></xsl:otherwise>
            </xsl:choose>
          </span>
        </xsl:for-each>
      </th>
      <xsl:apply-templates select="lap" mode="splits"/>
    </tr>
  </xsl:template>

  <!-- A page holds a cell for every leg of every runner, so a cell costs as few evaluations and
       makes as few nodes and bytes as it can: no template calls but one, every figure read in
       place, the large-miss arithmetic only for the legs with a miss (the marks "-", ">" and "X"
       have none), a class on the cell only for a top-three lap or a large miss, and its lines as
       text parted by a line break: the split with its rank, the lap with its rank, set off (em)
       only when it is among the leg's three best, and the time lost where there is some (u, or s
       when it is small and faded). -->
  <xsl:template match="lap" mode="splits">
    <xsl:variable name="rank" select="string(@lap-rank)"/>
    <xsl:choose>
      <xsl:when test="@miss-seconds &gt; 0">
        <xsl:variable name="m" select="string(@miss-time)"/>
        <xsl:variable name="miss" select="number(@miss-seconds)"/>
        <xsl:variable name="lap" select="number(@lap-seconds)"/>
        <!-- The lap after a skipped control runs two legs or more: where on them the time went is
             not known, so it is no large miss of one leg, though its time lost shows. -->
        <xsl:variable name="large" select="($miss &gt;= $large-miss or ($miss &gt;= $large-miss-least and $miss * 5 &gt;= $lap)) and not(@span-legs)"/>
        <td>
          <xsl:if test="$large or $rank = '1' or $rank = '2' or $rank = '3'">
            <xsl:attribute name="class">
              <xsl:value-of select="concat(substring('best', 1, 4 * ($rank = '1')), substring('top', 1, 3 * ($rank = '2' or $rank = '3')), substring(' large', 1 + ($rank != '1' and $rank != '2' and $rank != '3'), 6 * $large))"/>
            </xsl:attribute>
          </xsl:if>
          <xsl:call-template name="cell-times">
            <xsl:with-param name="top" select="$rank = '1' or $rank = '2' or $rank = '3'"/>
          </xsl:call-template>
          <xsl:variable name="lost" select="concat('+', substring($m, 1 + (string-length($m) = 7 and starts-with($m, '0:')) * (2 + starts-with($m, '0:0'))))"/>
          <xsl:choose>
            <xsl:when test="$miss &lt; $small-miss and $miss * $small-miss-per-lap &lt; $lap">
              <s><xsl:value-of select="$lost"/></s>
            </xsl:when>
            <xsl:otherwise>
              <u><xsl:value-of select="$lost"/></u>
            </xsl:otherwise>
          </xsl:choose>
          <xsl:if test="$cell-extras">
            <xsl:if test="@pace-seconds"><small><xsl:value-of select="concat(floor(@pace-seconds div 60), ':', format-number(@pace-seconds mod 60, '00'), $t-per-km)"/></small></xsl:if>
            <xsl:if test="@ran-with"><b class="w">≈</b></xsl:if>
          </xsl:if>
        </td>
      </xsl:when>
      <xsl:when test="$rank = '1'">
        <td class="best">
          <xsl:call-template name="cell-times"><xsl:with-param name="top" select="true()"/></xsl:call-template>
          <xsl:if test="$cell-extras">
            <xsl:if test="@pace-seconds"><small><xsl:value-of select="concat(floor(@pace-seconds div 60), ':', format-number(@pace-seconds mod 60, '00'), $t-per-km)"/></small></xsl:if>
            <xsl:if test="@ran-with"><b class="w">≈</b></xsl:if>
          </xsl:if>
        </td>
      </xsl:when>
      <xsl:when test="$rank = '2' or $rank = '3'">
        <td class="top">
          <xsl:call-template name="cell-times"><xsl:with-param name="top" select="true()"/></xsl:call-template>
          <xsl:if test="$cell-extras">
            <xsl:if test="@pace-seconds"><small><xsl:value-of select="concat(floor(@pace-seconds div 60), ':', format-number(@pace-seconds mod 60, '00'), $t-per-km)"/></small></xsl:if>
            <xsl:if test="@ran-with"><b class="w">≈</b></xsl:if>
          </xsl:if>
        </td>
      </xsl:when>
      <xsl:otherwise>
        <td>
          <xsl:call-template name="cell-times"/>
          <xsl:if test="$cell-extras">
            <xsl:if test="@pace-seconds"><small><xsl:value-of select="concat(floor(@pace-seconds div 60), ':', format-number(@pace-seconds mod 60, '00'), $t-per-km)"/></small></xsl:if>
            <xsl:if test="@ran-with"><b class="w">≈</b></xsl:if>
          </xsl:if>
        </td>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The split and the lap of a cell with their ranks; the times as show-time shows them. A lap
       among the leg's three best (top) is set off as a line of its own; any other follows the
       split after a line break. -->
  <xsl:template name="cell-times">
    <xsl:param name="top" select="false()"/>
    <xsl:variable name="split" select="string(@split-time)"/>
    <xsl:variable name="split-rank" select="string(@split-rank)"/>
    <xsl:variable name="lap" select="string(@lap-time)"/>
    <xsl:variable name="lap-rank" select="string(@lap-rank)"/>
    <xsl:value-of select="substring($split, 1 + (string-length($split) = 7 and starts-with($split, '0:')) * (2 + starts-with($split, '0:0')))"/>
    <xsl:if test="$split-rank and $split-rank != '-'">
      <xsl:value-of select="concat(' (', $split-rank, ')')"/>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="$top">
        <em>
          <xsl:value-of select="substring($lap, 1 + (string-length($lap) = 7 and starts-with($lap, '0:')) * (2 + starts-with($lap, '0:0')))"/>
          <xsl:if test="$lap-rank and $lap-rank != '-'">
            <xsl:value-of select="concat(' (', $lap-rank, ')')"/>
          </xsl:if>
        </em>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat('&#10;', substring($lap, 1 + (string-length($lap) = 7 and starts-with($lap, '0:')) * (2 + starts-with($lap, '0:0'))))"/>
        <xsl:if test="$lap-rank and $lap-rank != '-'">
          <xsl:value-of select="concat(' (', $lap-rank, ')')"/>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The chart of the class: for every leg the average time lost by the runners with a miss
       figure on it, on a scale of whole minutes or parts of them. The script adds the chosen
       runners' bars beside the average on the same scale, which data-scale-top gives. -->
  <xsl:template name="chart">
    <xsl:variable name="averages">
      <xsl:call-template name="leg-averages"/>
    </xsl:variable>
    <xsl:variable name="top">
      <xsl:call-template name="list-maximum">
        <xsl:with-param name="list" select="string($averages)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="step">
      <xsl:choose>
        <xsl:when test="$top &lt;= 50">10</xsl:when>
        <xsl:when test="$top &lt;= 75">15</xsl:when>
        <xsl:when test="$top &lt;= 150">30</xsl:when>
        <xsl:when test="$top &lt;= 300">60</xsl:when>
        <xsl:when test="$top &lt;= 600">120</xsl:when>
        <xsl:otherwise><xsl:value-of select="ceiling($top div 300) * 60"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="scale-top" select="ceiling($top div $step) * $step + $step * ($top = 0)"/>
    <xsl:variable name="width" select="48 + $leg-count * 28"/>
    <figure id="chart" class="chart">
      <svg viewBox="0 0 {$width} 200" width="{$width}" height="200" role="img"
           aria-labelledby="chart-caption" data-scale-top="{$scale-top}">
        <xsl:call-template name="chart-grid">
          <xsl:with-param name="value" select="0"/>
          <xsl:with-param name="step" select="$step"/>
          <xsl:with-param name="scale-top" select="$scale-top"/>
          <xsl:with-param name="width" select="$width"/>
        </xsl:call-template>
        <xsl:call-template name="chart-bars">
          <xsl:with-param name="list" select="string($averages)"/>
          <xsl:with-param name="leg" select="1"/>
          <xsl:with-param name="scale-top" select="$scale-top"/>
          <xsl:with-param name="top" select="$top"/>
        </xsl:call-template>
      </svg>
      <figcaption id="chart-caption">
        <xsl:call-template name="text"><xsl:with-param name="k" select="'chart-caption'"/></xsl:call-template>
        <xsl:value-of select="@data-set-name"/>
        <xsl:call-template name="text"><xsl:with-param name="k" select="'chart-caption-end'"/></xsl:call-template>
      </figcaption>
    </figure>
  </xsl:template>

  <!-- "a b c ... " with the average miss of every leg in whole seconds, as the document gives it. -->
  <xsl:template name="leg-averages">
    <xsl:for-each select="leg">
      <xsl:value-of select="concat(@average-miss, ' ')"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="list-maximum">
    <xsl:param name="list"/>
    <xsl:param name="best" select="0"/>
    <xsl:choose>
      <xsl:when test="contains($list, ' ')">
        <xsl:variable name="head" select="number(substring-before($list, ' '))"/>
        <xsl:call-template name="list-maximum">
          <xsl:with-param name="list" select="substring-after($list, ' ')"/>
          <xsl:with-param name="best" select="$best * ($best &gt;= $head) + $head * ($head &gt; $best)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$best"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="chart-grid">
    <xsl:param name="value"/>
    <xsl:param name="step"/>
    <xsl:param name="scale-top"/>
    <xsl:param name="width"/>
    <xsl:if test="$value &lt;= $scale-top">
      <xsl:variable name="y" select="170 - 150 * $value div $scale-top"/>
      <line x1="44" y1="{$y}" x2="{$width - 4}" y2="{$y}">
        <xsl:attribute name="class">
          <xsl:choose>
            <xsl:when test="$value = 0">axis</xsl:when>
            <xsl:otherwise>grid</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </line>
      <text x="40" y="{$y + 4}" class="tick" text-anchor="end">
        <xsl:call-template name="clock">
          <xsl:with-param name="seconds" select="$value"/>
        </xsl:call-template>
      </text>
      <xsl:call-template name="chart-grid">
        <xsl:with-param name="value" select="$value + $step"/>
        <xsl:with-param name="step" select="$step"/>
        <xsl:with-param name="scale-top" select="$scale-top"/>
        <xsl:with-param name="width" select="$width"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="chart-bars">
    <xsl:param name="list"/>
    <xsl:param name="leg"/>
    <xsl:param name="scale-top"/>
    <xsl:param name="top"/>
    <xsl:if test="contains($list, ' ')">
      <xsl:variable name="value" select="number(substring-before($list, ' '))"/>
      <xsl:variable name="h" select="150 * $value div $scale-top"/>
      <xsl:variable name="x" select="48 + ($leg - 1) * 28"/>
      <g data-leg="{$leg}">
        <rect x="{$x + 4}" y="{170 - $h}" width="20" height="{$h}">
          <xsl:attribute name="class">
            <xsl:text>bar</xsl:text>
            <xsl:if test="$value = $top and $top &gt; 0"> worst</xsl:if>
          </xsl:attribute>
          <title>
            <xsl:value-of select="$t-leg"/>
            <xsl:value-of select="$leg"/>
            <xsl:text>: </xsl:text>
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$value"/>
            </xsl:call-template>
            <xsl:call-template name="text">
              <xsl:with-param name="k" select="'lost-on-average'"/>
            </xsl:call-template>
          </title>
        </rect>
        <text x="{$x + 14}" y="186" class="leg-label" text-anchor="middle">
          <xsl:choose>
            <xsl:when test="$leg = $leg-count"><xsl:value-of select="$t-finish"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$leg"/></xsl:otherwise>
          </xsl:choose>
        </text>
        <xsl:if test="$value &gt; 0">
          <text x="{$x + 14}" y="{166 - $h}" class="value" text-anchor="middle">
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$value"/>
            </xsl:call-template>
          </text>
        </xsl:if>
      </g>
      <xsl:call-template name="chart-bars">
        <xsl:with-param name="list" select="substring-after($list, ' ')"/>
        <xsl:with-param name="leg" select="$leg + 1"/>
        <xsl:with-param name="scale-top" select="$scale-top"/>
        <xsl:with-param name="top" select="$top"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Seconds of a time text h:nn:ss (or m:ss); 0 for the marks and anything unreadable. Only for
       winner-result, which a page made in pieces is handed as a text; the document's own times
       come with their seconds. -->
  <xsl:template name="seconds">
    <xsl:param name="text"/>
    <xsl:variable name="t" select="string($text)"/>
    <xsl:variable name="rest" select="substring-after($t, ':')"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="starts-with($t, '-') or not($rest)">0</xsl:when>
        <xsl:when test="contains($rest, ':')">
          <xsl:value-of select="substring-before($t, ':') * 3600 + substring-before($rest, ':') * 60 + substring-after($rest, ':')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="substring-before($t, ':') * 60 + $rest"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($value)) = 'NaN'">0</xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- m:ss, or h:mm:ss from an hour on. Two digits are the last two of 100 + the figure, which
       costs less than format-number. -->
  <xsl:template name="clock">
    <xsl:param name="seconds"/>
    <xsl:variable name="s" select="round($seconds)"/>
    <xsl:choose>
      <xsl:when test="$s &gt;= 3600">
        <xsl:value-of select="concat(floor($s div 3600), ':', substring(100 + floor($s div 60) mod 60, 2), ':', substring(100 + $s mod 60, 2))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(floor($s div 60), ':', substring(100 + $s mod 60, 2))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A time text of the document as a reader wants it: "0:01:49" as "1:49", "0:41:26" as "41:26";
       marks and other texts as they stand. -->
  <xsl:template name="show-time">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="starts-with($text, '0:') and string-length($text) = 7">
        <xsl:variable name="minutes" select="substring($text, 3, 2)"/>
        <xsl:choose>
          <xsl:when test="starts-with($minutes, '0')">
            <xsl:value-of select="substring($text, 4)"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="substring($text, 3)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
