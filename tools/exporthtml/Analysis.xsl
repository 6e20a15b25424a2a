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
  The script reads its figures from the tables themselves, so the page carries its data once and
  no name from the data ever passes through script text. No web fonts, nothing fetched.

  Every text of the page comes from the table of page texts below, in English and Japanese; the
  document's language attribute chooses.

  Times come as h:nn:ss and are shown without a zero hour (0:01:49 shows as 1:49). The marks "-",
  ">" and "X" (no time, skipped control, disqualified leg) are shown as they stand.
  XSLT 1.0 without extensions, so any processor can apply it.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:v="urn:vesk:page-texts" exclude-result-prefixes="v">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:key name="leg" match="leg" use="@index"/>
  <xsl:key name="control" match="control" use="@index"/>

  <!-- The page texts. Entries marked script="yes" are handed to the script as well. -->
  <v:texts>
    <v:t k="classes" en="Classes" ja="クラス"/>
    <v:t k="all-classes" en="All classes" ja="全クラス"/>
    <v:t k="km" en=" km" ja=" km"/>
    <v:t k="climb" en=" m climb" ja=" m アップ"/>
    <v:t k="controls" en=" controls" ja=" ポスト"/>
    <v:t k="runners" en=" runners" ja=" 人"/>
    <v:t k="results" en="Results" ja="成績"/>
    <v:t k="name" en="Name" ja="氏名"/>
    <v:t k="club" en="Club" ja="所属"/>
    <v:t k="result" en="Result" ja="記録"/>
    <v:t k="behind" en="Behind" ja="差"/>
    <v:t k="cruise" en="Cruise speed" ja="巡航速度"/>
    <v:t k="cruise-explained" en="100 = the pace of the class's fastest on your best legs; higher is slower" ja="100 = 自分の得意区間でのクラス最速者のペース。大きいほど遅い"/>
    <v:t k="miss-rate" en="Miss rate" ja="ミス率"/>
    <v:t k="miss-rate-explained" en="Time lost in misses, in percent of the result" ja="ミスで失った時間の記録に対する割合"/>
    <v:t k="lost" en="Time lost" ja="ミス時間"/>
    <v:t k="without" en="Without misses" ja="ミスなし記録"/>
    <v:t k="lost-per-leg" en="Time lost per leg" ja="区間ごとのミス時間"/>
    <v:t k="leg" en="Leg " ja="区間 " script="yes"/>
    <v:t k="lost-on-leg" en=" lost" ja=" のミス" script="yes"/>
    <v:t k="lost-on-average" en=" lost on average" ja=" (平均ミス時間)"/>
    <v:t k="chart-caption" en="Average time lost on each leg by the runners of " ja="各区間の平均ミス時間: "/>
    <v:t k="chart-caption-end" en=". The highest bar marks the leg that cost the class the most." ja="。最も高い棒がクラスで最も時間を失った区間です。"/>
    <v:t k="splits" en="Split times" ja="スプリットタイム"/>
    <v:t k="legend-cell" en="In each cell: split time (rank), lap time (rank), " ja="各欄: 通過タイム (順位)、区間タイム (順位)、"/>
    <v:t k="legend-lost" en="time lost" ja="ミス時間"/>
    <v:t k="legend-best" en="best lap of the leg" ja="区間1位"/>
    <v:t k="legend-top" en="second and third" ja="区間2位・3位"/>
    <v:t k="legend-large" en="large miss (1:00 or more, or a fifth of the lap)" ja="大きなミス (1:00以上、または区間タイムの5分の1以上)"/>
    <v:t k="legend-small" en="small loss (under 0:10 and under 5 % of the lap)" ja="小さなロス (0:10未満かつ区間タイムの5 %未満)"/>
    <v:t k="legend-skip" en="&gt; skipped control" ja="&gt; 通過記録なし"/>
    <v:t k="legend-cruise" en="Cruise speed: " ja="巡航速度: "/>
    <v:t k="leg-winners" en="Best lap" ja="区間トップ"/>
    <v:t k="missing" en="missing " ja="欠落 "/>
    <v:t k="finish" en="F" ja="F" script="yes"/>
    <v:t k="footer" en="Time lost: the estimated time lost in misses. Made with VeskExportHtml." ja="ミス時間: ミスで失ったと推定される時間。VeskExportHtml で作成。"/>
    <v:t k="compare" en="Compared with a reference" ja="基準との比較" script="yes"/>
    <v:t k="choose-hint" en="Click names to choose runners; the address keeps the choice." ja="氏名をクリックして選手を選びます。選択はアドレスに残ります。" script="yes"/>
    <v:t k="reference" en="Reference: " ja="基準: " script="yes"/>
    <v:t k="winner" en="the winner" ja="優勝者" script="yes"/>
    <v:t k="ideal" en="the fastest split at each control" ja="各ポストの最速通過" script="yes"/>
    <v:t k="clear" en="Clear the choice" ja="選択を解除" script="yes"/>
    <v:t k="time-behind" en="Time behind the reference at each control" ja="各ポストでの基準との差" script="yes"/>
    <v:t k="behind-leader" en="Behind the leader" ja="トップとの差" script="yes"/>
    <v:t k="split-ranks" en="Split ranks" ja="通過順位" script="yes"/>
    <v:t k="sort-leg" en="Order by the lap of this leg; again for the result order" ja="この区間のタイム順に並べる。もう一度で記録順" script="yes"/>
    <v:t k="choose" en="Choose " ja="選ぶ: " script="yes"/>
    <v:t k="start" en="S" ja="S" script="yes"/>
  </v:texts>

  <!-- A miss counts as large from this many seconds on, or from a fifth of the lap when it is at
       least the smaller figure; it counts as small (faded) under both of the small figures, so
       that the real mistakes stand out. -->
  <xsl:variable name="large-miss" select="60"/>
  <xsl:variable name="large-miss-least" select="20"/>
  <xsl:variable name="small-miss" select="10"/>
  <xsl:variable name="small-miss-per-lap" select="20"/>

  <xsl:variable name="data" select="/each-analyzed-data"/>

  <!-- A large class's page can be made in pieces: the page of its document without runners
       (part "page", the default), and the rows of its runners, a range at a time (part "rows": the
       results rows and the split rows, each list in an element of its own). The rows' anchors
       count from first, and the time behind is measured from winner-result, the result of the
       class's first runner with a time. With the defaults, a whole document makes the whole page. -->
  <xsl:param name="part" select="'page'"/>
  <xsl:param name="first" select="1"/>
  <xsl:param name="winner-result" select="string($data/runner[contains(@result, ':')][1]/@result)"/>
  <xsl:variable name="lang">
    <xsl:choose>
      <xsl:when test="$data/@language = 'ja'">ja</xsl:when>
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
  <xsl:variable name="t-leg" select="string($texts[@k = 'leg']/@*[local-name() = $lang])"/>
  <xsl:variable name="t-lost-on-leg" select="string($texts[@k = 'lost-on-leg']/@*[local-name() = $lang])"/>
  <xsl:variable name="t-missing" select="string($texts[@k = 'missing']/@*[local-name() = $lang])"/>
  <xsl:variable name="t-finish" select="string($texts[@k = 'finish']/@*[local-name() = $lang])"/>

  <xsl:template name="text">
    <xsl:param name="k"/>
    <xsl:value-of select="$texts[@k = $k]/@*[local-name() = $lang]"/>
  </xsl:template>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="$part = 'rows'">
        <rows><xsl:apply-templates select="each-analyzed-data/runner" mode="result"/></rows>
        <rows><xsl:apply-templates select="each-analyzed-data/runner" mode="splits"/></rows>
      </xsl:when>
      <xsl:otherwise>
        <xsl:text disable-output-escaping="yes">&lt;!DOCTYPE html&gt;</xsl:text>
        <xsl:apply-templates select="each-analyzed-data"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="each-analyzed-data">
    <html lang="{$lang}">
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
        <style>
          <xsl:call-template name="css"/>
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
        </header>
        <xsl:call-template name="class-list"/>
        <main>
          <section aria-labelledby="results-title">
            <h2 id="results-title">
              <xsl:call-template name="text"><xsl:with-param name="k" select="'results'"/></xsl:call-template>
            </h2>
            <p class="legend">
              <span>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'legend-cruise'"/></xsl:call-template>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'cruise-explained'"/></xsl:call-template>
              </span>
            </p>
            <div class="scroll fit">
              <table id="results" class="results">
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
                <tbody>
                  <xsl:apply-templates select="runner" mode="result"/>
                </tbody>
              </table>
            </div>
          </section>
          <!-- Filled by the script once runners are chosen; without script it stays hidden. -->
          <section id="compare" aria-labelledby="compare-title" hidden="hidden">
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
            </p>
            <div class="scroll tall">
              <table id="splits" class="splits">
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
                <tbody class="runners">
                  <xsl:apply-templates select="runner" mode="splits"/>
                </tbody>
              </table>
            </div>
          </section>
        </main>
        <footer>
          <p>
            <xsl:call-template name="text"><xsl:with-param name="k" select="'footer'"/></xsl:call-template>
          </p>
        </footer>
        <div id="page-texts" hidden="hidden">
          <xsl:for-each select="$texts[@script = 'yes']">
            <xsl:attribute name="data-{@k}"><xsl:value-of select="@*[local-name() = $lang]"/></xsl:attribute>
          </xsl:for-each>
        </div>
        <script>
          <xsl:call-template name="script"/>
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
              <xsl:apply-templates select="class"/>
            </ul>
          </details>
        </nav>
      </xsl:when>
      <xsl:when test="class">
        <nav class="classes" aria-label="{$label}">
          <ul>
            <xsl:apply-templates select="class"/>
          </ul>
        </nav>
      </xsl:when>
      <!-- An event of more classes than a page lists: its front door lists them. -->
      <xsl:when test="string(@index-page)">
        <nav class="classes" aria-label="{$label}">
          <ul>
            <li>
              <a>
                <xsl:attribute name="href">
                  <xsl:text>./</xsl:text>
                  <xsl:call-template name="percent-encode">
                    <xsl:with-param name="text" select="@index-page"/>
                  </xsl:call-template>
                </xsl:attribute>
                <xsl:call-template name="text"><xsl:with-param name="k" select="'all-classes'"/></xsl:call-template>
              </a>
            </li>
          </ul>
        </nav>
      </xsl:when>
    </xsl:choose>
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
  <xsl:template match="runner" mode="result">
    <tr id="r-{$first - 1 + position()}">
      <td class="num rank"><xsl:value-of select="@rank"/></td>
      <th scope="row" class="name">
        <xsl:value-of select="@runner-name"/>
        <xsl:if test="string(@club-name)">
          <span class="club-below"><xsl:value-of select="@club-name"/></span>
        </xsl:if>
      </th>
      <td class="club"><xsl:value-of select="@club-name"/></td>
      <td class="num result">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result"/>
        </xsl:call-template>
        <xsl:call-template name="missing-controls"/>
      </td>
      <td class="num behind">
        <xsl:if test="contains(@result, ':') and $winner-seconds &gt; 0">
          <xsl:variable name="own">
            <xsl:call-template name="seconds">
              <xsl:with-param name="text" select="@result"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:if test="$own &gt; $winner-seconds">
            <xsl:text>+</xsl:text>
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$own - $winner-seconds"/>
            </xsl:call-template>
          </xsl:if>
        </xsl:if>
      </td>
      <td class="num wide"><xsl:value-of select="@cruise-speed"/></td>
      <td class="num wide">
        <xsl:value-of select="@miss-rate"/>
        <xsl:if test="contains(@miss-rate, '.')">%</xsl:if>
      </td>
      <td class="num">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@total-miss-time"/>
        </xsl:call-template>
      </td>
      <td class="num wide">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result-without-miss"/>
        </xsl:call-template>
      </td>
      <td class="spark wide">
        <xsl:if test="lap[@miss-seconds]">
          <xsl:call-template name="sparkline"/>
        </xsl:if>
      </td>
    </tr>
  </xsl:template>

  <!-- A small bar chart of one runner's time lost on every leg, on a fixed scale of three minutes.
       Only the losses that the split table does not fade make a bar, so that the real mistakes
       stand out (and most legs cost nothing to draw). Every bar carries its leg and time as a
       title, which screen readers read. -->
  <xsl:template name="sparkline">
    <svg class="sparkline" viewBox="0 0 {$leg-count * 4} 20" width="{$leg-count * 4}" height="20"
         preserveAspectRatio="none" role="img" aria-label="{$texts[@k = 'lost-per-leg']/@*[local-name() = $lang]}">
      <line x1="0" y1="19.5" x2="{$leg-count * 4}" y2="19.5" class="axis"/>
      <xsl:for-each select="lap[@miss-seconds &gt; 0]">
        <xsl:variable name="m" select="string(@miss-time)"/>
        <xsl:variable name="miss" select="number(@miss-seconds)"/>
        <xsl:if test="$miss &gt;= $small-miss or $miss * $small-miss-per-lap &gt;= substring-before(@lap-time, ':') * 3600 + substring(substring-after(@lap-time, ':'), 1, 2) * 60 + substring(substring-after(@lap-time, ':'), 4, 2)">
          <xsl:variable name="h" select="($miss &gt;= 180) * 19 + not($miss &gt;= 180) * round(10 + $miss) div 10"/>
          <rect x="{(@index - 1) * 4 + 0.5}" y="{19 - $h}" width="3" height="{$h}">
            <xsl:if test="$miss &gt;= $large-miss">
              <xsl:attribute name="class">large</xsl:attribute>
            </xsl:if>
            <title>
              <xsl:value-of select="concat($t-leg, @index, ': ', substring($m, 1 + (string-length($m) = 7 and starts-with($m, '0:')) * (2 + starts-with($m, '0:0'))), $t-lost-on-leg)"/>
            </title>
          </rect>
        </xsl:if>
      </xsl:for-each>
    </svg>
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
          <xsl:for-each select="$best">
            <span class="who"><xsl:value-of select="@runner-name"/></span>
          </xsl:for-each>
        </xsl:if>
      </td>
      <xsl:call-template name="leg-winners">
        <xsl:with-param name="leg" select="$leg + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- One row of the split table: the runner, then one cell per leg. data-r names the runner's
       anchor, the id of its results row. -->
  <xsl:template match="runner" mode="splits">
    <tr data-r="r-{$first - 1 + position()}">
      <th scope="row" class="name">
        <span class="rank"><xsl:value-of select="@rank"/></span>
        <xsl:text> </xsl:text>
        <span class="runner"><xsl:value-of select="@runner-name"/></span>
        <span class="result">
          <xsl:call-template name="show-time">
            <xsl:with-param name="text" select="@result"/>
          </xsl:call-template>
          <xsl:call-template name="missing-controls"/>
        </span>
      </th>
      <xsl:apply-templates select="lap" mode="splits"/>
    </tr>
  </xsl:template>

  <!-- A page holds a cell for every leg of every runner, so a cell costs as few evaluations and
       makes as few nodes as it can: no template calls but one, every figure read in place, the
       large-miss arithmetic only for the legs with a miss (the marks "-", ">" and "X" have none), a
       class on the cell only for a top-three lap or a large miss, and the lines without names: the
       split, the lap, and the time lost only where there is some. -->
  <xsl:template match="lap" mode="splits">
    <xsl:variable name="rank" select="string(@lap-rank)"/>
    <xsl:choose>
      <xsl:when test="@miss-seconds &gt; 0">
        <xsl:variable name="m" select="string(@miss-time)"/>
        <xsl:variable name="miss" select="number(@miss-seconds)"/>
        <xsl:variable name="t" select="string(@lap-time)"/>
        <xsl:variable name="lap" select="substring-before($t, ':') * 3600 + substring(substring-after($t, ':'), 1, 2) * 60 + substring(substring-after($t, ':'), 4, 2)"/>
        <xsl:variable name="large" select="$miss &gt;= $large-miss or ($miss &gt;= $large-miss-least and $miss * 5 &gt;= $lap)"/>
        <td>
          <xsl:if test="$large or $rank = '1' or $rank = '2' or $rank = '3'">
            <xsl:attribute name="class">
              <xsl:value-of select="concat(substring('best', 1, 4 * ($rank = '1')), substring('top', 1, 3 * ($rank = '2' or $rank = '3')), substring(' large', 1 + ($rank != '1' and $rank != '2' and $rank != '3'), 6 * $large))"/>
            </xsl:attribute>
          </xsl:if>
          <xsl:call-template name="cell-times"/>
          <span>
            <xsl:if test="$miss &lt; $small-miss and $miss * $small-miss-per-lap &lt; $lap">
              <xsl:attribute name="class">small</xsl:attribute>
            </xsl:if>
            <xsl:value-of select="concat('+', substring($m, 1 + (string-length($m) = 7 and starts-with($m, '0:')) * (2 + starts-with($m, '0:0'))))"/>
          </span>
        </td>
      </xsl:when>
      <xsl:when test="$rank = '1'">
        <td class="best"><xsl:call-template name="cell-times"/></td>
      </xsl:when>
      <xsl:when test="$rank = '2' or $rank = '3'">
        <td class="top"><xsl:call-template name="cell-times"/></td>
      </xsl:when>
      <xsl:otherwise>
        <td><xsl:call-template name="cell-times"/></td>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The split and the lap of a cell with their ranks; the times as show-time shows them. -->
  <xsl:template name="cell-times">
    <xsl:variable name="split" select="string(@split-time)"/>
    <xsl:variable name="split-rank" select="string(@split-rank)"/>
    <xsl:variable name="lap" select="string(@lap-time)"/>
    <xsl:variable name="lap-rank" select="string(@lap-rank)"/>
    <span>
      <xsl:value-of select="substring($split, 1 + (string-length($split) = 7 and starts-with($split, '0:')) * (2 + starts-with($split, '0:0')))"/>
      <xsl:if test="$split-rank and $split-rank != '-'">
        <small><xsl:value-of select="concat('(', $split-rank, ')')"/></small>
      </xsl:if>
    </span>
    <span>
      <xsl:value-of select="substring($lap, 1 + (string-length($lap) = 7 and starts-with($lap, '0:')) * (2 + starts-with($lap, '0:0')))"/>
      <xsl:if test="$lap-rank and $lap-rank != '-'">
        <small><xsl:value-of select="concat('(', $lap-rank, ')')"/></small>
      </xsl:if>
    </span>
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

  <!-- Seconds of a time text h:nn:ss (or m:ss); 0 for the marks and anything unreadable. Plain
       expressions rather than a tree fragment per step: the chart calls this for every miss. -->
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

  <xsl:template name="css">
    <xsl:text>
:root {
  --ink: #1d2428; --muted: #5b6670; --line: #d5dbe0; --head: #eef2f4; --zebra: #f7f9fa;
  --accent: #0b6e4f; --best-bg: #b9e6cf; --best-ink: #075238; --top-bg: #e3f4eb; --miss-bg: #fde2df;
  --miss-ink: #a1231a; --bar: #6b8fa6; --bar-worst: #c2412d; --mark: #fff1bf; --mark-line: #d19a00;
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto; padding: 0.75rem; max-width: 90rem; color: var(--ink); background: #fff;
  font: 15px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Hiragino Sans",
    "Noto Sans CJK JP", "IPAGothic", "IPAPGothic", "Yu Gothic", Meiryo, sans-serif;
}
h1 { margin: 0.1rem 0 0.2rem; font-size: 1.8rem; line-height: 1.2; }
h2 { margin: 1.6rem 0 0.5rem; font-size: 1.2rem; }
header.page .event { margin: 0; color: var(--muted); }
header.page .event span + span::before, header.page .facts span + span::before { content: " · "; }
header.page .event-name { font-weight: 600; color: var(--ink); }
header.page .facts { margin: 0; color: var(--muted); }
nav.classes ul { display: flex; flex-wrap: wrap; gap: 0.35rem; margin: 0.8rem 0 0; padding: 0; list-style: none; }
nav.classes a {
  display: inline-block; padding: 0.3rem 0.7rem; border: 1px solid var(--line); border-radius: 1rem;
  color: var(--accent); text-decoration: none; white-space: nowrap;
}
nav.classes a:hover, nav.classes a:focus { border-color: var(--accent); }
nav.classes a[aria-current="page"] { background: var(--accent); border-color: var(--accent); color: #fff; font-weight: 600; }
nav.many summary {
  display: inline-block; margin-top: 0.8rem; padding: 0.3rem 0.7rem; border: 1px solid var(--accent);
  border-radius: 1rem; color: var(--accent); cursor: pointer; font-weight: 600;
}
.scroll { overflow: auto; border: 1px solid var(--line); border-radius: 4px; }
.scroll.tall, .scroll.fit { max-height: 85vh; }
@media (min-width: 64rem) {
  /* Wide enough for the results: the table scrolls with the page and its header sticks to the window. */
  .scroll.fit { overflow: visible; max-height: none; }
}
table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums; width: 100%; }
th, td { padding: 0.3rem 0.5rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
thead th {
  position: sticky; top: 0; z-index: 2; background: var(--head); font-weight: 600; font-size: 0.85rem;
  white-space: nowrap; border-bottom: 2px solid #aab4bc;
}
tr.print-title { display: none; }
tbody tr:nth-child(even) > * { background: var(--zebra); }
tbody tr:nth-child(odd) > * { background: #fff; }
tbody tr:hover > * { background: #eaf3ef; }
/* A marked runner: the row a link points at, and every runner chosen with the script. */
tbody tr:target > *, tbody tr.chosen > * { background: var(--mark); }
tbody tr:target > :first-child, tbody tr.chosen > :first-child { box-shadow: inset 4px 0 0 var(--c, var(--mark-line)); }
.num { text-align: right; white-space: nowrap; }
th.name { font-weight: 600; }
tbody th.name { min-width: 10rem; }
button.pick {
  font: inherit; color: inherit; background: none; border: 0; padding: 0; margin: 0; text-align: left;
  cursor: pointer; text-decoration: underline dotted var(--muted); text-underline-offset: 3px;
}
.results .club-below { display: none; font-weight: 400; color: var(--muted); font-size: 0.85rem; }
.results td.club { color: var(--muted); }
.results .behind { color: var(--muted); }
.results td.result { font-weight: 600; }
.missing { display: block; font-weight: 400; font-size: 0.8rem; color: var(--miss-ink); white-space: normal; }
td.spark { padding-top: 0.45rem; }
svg.sparkline { display: block; width: 100%; min-width: 5rem; max-width: 12rem; height: 20px; }
svg.sparkline rect { fill: var(--bar); }
svg.sparkline rect.large { fill: var(--bar-worst); }
svg.sparkline .axis { stroke: var(--line); stroke-width: 1; }
.splits { width: auto; font-size: 0.85rem; }
.splits th.name, .results th.name { position: sticky; left: 0; z-index: 1; }
.splits thead th.name { z-index: 3; }
.splits tbody th.name { white-space: nowrap; border-right: 1px solid var(--line); }
.splits tbody th.name .rank { display: inline-block; min-width: 1.6em; color: var(--muted); font-weight: 400; }
.splits tbody th.name .result { display: block; padding-left: 1.6em; font-weight: 400; color: var(--muted); }
.splits thead th.leg { text-align: right; vertical-align: bottom; }
.splits thead th.leg .code { display: block; font-weight: 400; color: var(--muted); font-size: 0.75rem; }
.splits thead th.leg button { font: inherit; background: none; border: 0; padding: 0; color: var(--accent); cursor: pointer; text-decoration: underline; }
.splits thead th[aria-sort="ascending"] { background: #dcebe4; }
.splits tbody.leaders > tr > * { background: var(--top-bg); border-bottom: 2px solid #aab4bc; }
.splits tbody.leaders td.leg { max-width: 7rem; white-space: normal; }
.splits tbody.leaders .who { display: block; color: var(--muted); font-size: 0.75rem; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
/* A runner's cell holds its lines by place: the split, the lap, and the time lost when there is some. */
.splits td.leg, .splits .runners td { text-align: right; white-space: nowrap; padding: 0.25rem 0.45rem; }
.splits td > span { display: block; }
.splits small { color: var(--muted); margin-left: 0.2em; font-size: 0.8em; }
.splits small.behind-leader { color: var(--miss-ink); }
.splits .lap, .splits .runners td > :nth-child(2) { color: var(--ink); }
.splits .runners td > :first-child { color: var(--muted); }
.splits .runners td > :nth-child(3) { color: var(--miss-ink); font-size: 0.8em; }
.splits .runners td > .small { opacity: 0.35; }
.splits td.best > :nth-child(2) { background: var(--best-bg); color: var(--best-ink); font-weight: 700; border-radius: 3px; }
.splits td.top > :nth-child(2) { background: var(--top-bg); color: var(--best-ink); border-radius: 3px; }
.splits td.large > :nth-child(3) { background: var(--miss-bg); font-weight: 700; border-radius: 3px; }
.legend { display: flex; flex-wrap: wrap; gap: 0.4rem 1rem; font-size: 0.85rem; color: var(--muted); margin: 0 0 0.5rem; }
.legend .key-miss { color: var(--miss-ink); }
.legend .best, .legend .top, .legend .large { color: var(--best-ink); padding: 0 0.3em; border-radius: 3px; }
.legend .best { background: var(--best-bg); font-weight: 700; }
.legend .top { background: var(--top-bg); }
.legend .large { background: var(--miss-bg); color: var(--miss-ink); font-weight: 700; }
.legend .small { color: var(--miss-ink); opacity: 0.5; }
.tools { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; align-items: center; margin: 0 0 0.5rem; font-size: 0.85rem; }
.tools button, .tools select { font: inherit; padding: 0.2rem 0.6rem; }
.tools button[aria-pressed="true"] { background: var(--accent); border-color: var(--accent); color: #fff; }
.chosen-list { display: flex; flex-wrap: wrap; gap: 0.3rem 0.8rem; list-style: none; margin: 0.4rem 0; padding: 0; font-size: 0.85rem; }
.chosen-list li::before { content: ""; display: inline-block; width: 0.8em; height: 0.8em; margin-right: 0.3em; background: var(--c); border-radius: 2px; }
figure.chart { margin: 0; overflow-x: auto; }
figure.chart svg { display: block; font-size: 11px; font-family: inherit; }
figure.chart .grid { stroke: #e4e8eb; stroke-width: 1; }
figure.chart .axis { stroke: #8a959e; stroke-width: 1; }
figure.chart .tick, figure.chart .leg-label { fill: var(--muted); }
figure.chart .value { fill: var(--ink); font-size: 9px; }
figure.chart .bar { fill: var(--bar); }
figure.chart .bar.worst { fill: var(--bar-worst); }
figure.chart path.runner { fill: none; stroke-width: 2; }
figcaption { font-size: 0.85rem; color: var(--muted); margin-top: 0.3rem; }
footer { margin-top: 2rem; font-size: 0.8rem; color: var(--muted); }
@media (max-width: 40rem) {
  body { padding: 0.5rem; font-size: 14px; }
  h1 { font-size: 1.4rem; }
  /* Rank, name, result, behind and time lost fit a phone without sideways scrolling. */
  .results .club, .results .wide { display: none; }
  .results .club-below { display: block; }
  .results th, .results td { padding: 0.3rem 0.3rem; }
  tbody th.name { min-width: 7rem; }
  .splits tbody th.name { white-space: normal; max-width: 8rem; }
  .splits tbody.leaders td.leg { max-width: 5rem; }
  /* A compact split cell: the lap and its rank. */
  .splits .runners td > :first-child, .splits .runners td > :nth-child(3) { display: none; }
  .scroll.tall, .scroll.fit { max-height: 75vh; }
}
@media print {
  @page { size: A4 landscape; margin: 10mm; }
  body { max-width: none; padding: 0; font-size: 9pt; }
  nav.classes, footer, .tools, #compare, .chosen-list { display: none; }
  .scroll, .scroll.tall, .scroll.fit { overflow: visible; max-height: none; border: 0; }
  thead th { position: static; }
  tr.print-title { display: table-row; }
  tr.print-title th { text-align: left; font-size: 9pt; background: none; border-bottom: 1px solid #aab4bc; }
  .splits th.name, .results th.name { position: static; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  /* No page holds a lone runner: the first and last rows keep company. */
  tbody.runners tr:first-child, .results tbody tr:first-child { break-after: avoid; }
  tbody.runners tr:last-child, .results tbody tr:last-child { break-before: avoid; }
  .splits, .splits small, .splits .runners td > :nth-child(3), .splits thead th.leg .code, .missing, .legend, .who,
  figure.chart svg, figure.chart .value { font-size: 8pt; }
  .splits td.leg, .splits .runners td { padding: 0.1rem 0.2rem; }
  tbody tr:hover > * { background: inherit; }
  button.pick { text-decoration: none; }
  td.best > :nth-child(2), td.top > :nth-child(2), td.large > :nth-child(3), .legend span, tbody.leaders > tr > * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section { break-inside: auto; }
  figure.chart { break-inside: avoid; }
}
</xsl:text>
  </xsl:template>

  <!-- The script of the page: choosing runners, the comparison chart, ordering by a leg and the
       time behind the leader. It reads its figures from the tables. -->
  <xsl:template name="script">
    <xsl:text disable-output-escaping="yes"><![CDATA[
(function () {
  "use strict";
  var doc = document;
  var results = doc.getElementById("results");
  var splits = doc.getElementById("splits");
  var compare = doc.getElementById("compare");
  var lossChart = doc.querySelector("#chart svg");
  var texts = doc.getElementById("page-texts");
  if (!results || !splits || !compare || !lossChart || !texts) return;
  var T = texts.dataset;
  var SVG = "http://www.w3.org/2000/svg";
  var COLORS = ["#d1495b", "#00798c", "#6a4c93", "#e09f3e", "#30638e", "#3d9970", "#9e2a2b", "#5f0f40"];
  var body = splits.querySelector("tbody.runners");
  var legHeads = Array.prototype.slice.call(splits.querySelectorAll("thead th.leg"));
  var legs = legHeads.length;

  // Times as the tables show them: m:ss or h:mm:ss; anything else (the marks) is no time.
  function seconds(text) {
    text = (text || "").trim();
    if (!/^\d+(:\d\d){1,2}$/.test(text)) return null;
    return text.split(":").reduce(function (s, part) { return s * 60 + Number(part); }, 0);
  }
  function two(n) { return (n < 10 ? "0" : "") + n; }
  function clock(s) {
    var sign = s < 0 ? "-" : "";
    s = Math.round(Math.abs(s));
    var h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60;
    return sign + (h ? h + ":" + two(m) : m) + ":" + two(s % 60);
  }
  // The element's own leading text, without the rank that follows it in a child.
  function ownText(node) {
    return node && node.firstChild && node.firstChild.nodeType === 3 ? node.firstChild.nodeValue : "";
  }
  function make(name, attrs, text, svg) {
    var node = svg ? doc.createElementNS(SVG, name) : doc.createElement(name);
    for (var k in attrs) node.setAttribute(k, attrs[k]);
    if (text != null) node.textContent = text;
    return node;
  }
  function controlName(j) { return j === 0 ? T.start : j === legs ? T.finish : String(j); }

  // Every runner as the split table shows it: the split at each control (0 at the start), the lap
  // and the time lost on each leg. A split counts for the leader only when the analysis ranked it.
  var runners = Array.prototype.map.call(body.rows, function (row, index) {
    var r = { id: row.getAttribute("data-r"), index: index, row: row, split: [0], ranked: [true],
              lap: [null], lost: [0] };
    r.resultRow = doc.getElementById(r.id);
    r.name = row.querySelector(".runner").textContent;
    for (var j = 1; j <= legs; j++) {
      var lines = row.cells[j].children;
      r.split.push(seconds(ownText(lines[0])));
      r.ranked.push(!!lines[0].querySelector("small"));
      r.lap.push(seconds(ownText(lines[1])));
      r.lost.push(lines[2] ? seconds(lines[2].textContent.replace("+", "")) || 0 : 0);
    }
    return r;
  });
  var byId = {};
  runners.forEach(function (r) { byId[r.id] = r; });

  // The leader at each control (the "ideal" race) and the winner: the first runner in result
  // order whose every split is ranked.
  var leader = [0];
  for (var j = 1; j <= legs; j++) {
    var best = null;
    runners.forEach(function (r) {
      if (r.ranked[j] && r.split[j] != null && (best == null || r.split[j] < best)) best = r.split[j];
    });
    leader.push(best);
  }
  var winner = runners.filter(function (r) {
    return r.ranked.every(Boolean) && r.split.every(function (s) { return s != null; });
  })[0];

  var chosen = [];
  var reference = "winner";

  // Names become buttons that choose the runner.
  function pickButton(r, holder) {
    var name = holder.firstChild;
    if (!name || name.nodeType !== 3) name = holder.insertBefore(doc.createTextNode(r.id), name);
    var button = make("button", { type: "button", "class": "pick", "aria-pressed": "false",
                                  "data-r": r.id, title: T.choose + r.name });
    holder.insertBefore(button, name);
    button.appendChild(name);
    return button;
  }
  runners.forEach(function (r) {
    r.buttons = [pickButton(r, r.row.querySelector(".runner"))];
    if (r.resultRow) r.buttons.push(pickButton(r, r.resultRow.querySelector("th.name")));
  });
  doc.addEventListener("click", function (event) {
    var button = event.target.closest && event.target.closest("button.pick");
    if (button) toggle(byId[button.getAttribute("data-r")]);
  });

  var hint = make("p", { "class": "tools hint" }, T.chooseHint);
  results.parentNode.parentNode.insertBefore(hint, results.parentNode);

  // The comparison: the reference, the chosen runners and the chart of their time behind.
  var tools = make("p", { "class": "tools" });
  var label = make("label", {}, T.reference);
  var select = make("select", { id: "reference" });
  label.appendChild(select);
  var clear = make("button", { type: "button", id: "clear-choice" }, T.clear);
  tools.appendChild(label);
  tools.appendChild(clear);
  var list = make("ul", { "class": "chosen-list" });
  var figure = make("figure", { "class": "chart", id: "behind" });
  var behindChart = make("svg", { role: "img", "aria-labelledby": "behind-caption" }, null, true);
  figure.appendChild(behindChart);
  figure.appendChild(make("figcaption", { id: "behind-caption" }, T.timeBehind));
  compare.appendChild(tools);
  compare.appendChild(list);
  compare.appendChild(figure);
  select.addEventListener("change", function () { reference = select.value; draw(); });
  clear.addEventListener("click", function () { chosen = []; update(true); });

  function toggle(r) {
    var at = chosen.indexOf(r);
    if (at >= 0) chosen.splice(at, 1); else chosen.push(r);
    update(true);
  }

  function update(keepInAddress) {
    runners.forEach(function (r) { mark(r, false); });
    chosen.forEach(function (r, i) { r.color = COLORS[i % COLORS.length]; mark(r, true); });
    if (reference !== "winner" && reference !== "ideal" && chosen.indexOf(byId[reference]) < 0) {
      reference = "winner";
    }
    if (keepInAddress) {
      var base = location.href.split("#")[0];
      history.replaceState(null, "", chosen.length ? base + "#" + chosen.map(function (r) { return r.id; }).join(",") : base);
    }
    compare.hidden = chosen.length === 0;
    list.textContent = "";
    select.textContent = "";
    select.appendChild(make("option", { value: "winner" }, T.winner + (winner ? " (" + winner.name + ")" : "")));
    select.appendChild(make("option", { value: "ideal" }, T.ideal));
    chosen.forEach(function (r) {
      var item = make("li", { style: "--c:" + r.color }, r.name);
      list.appendChild(item);
      select.appendChild(make("option", { value: r.id }, r.name));
    });
    select.value = reference;
    draw();
  }

  function mark(r, on) {
    [r.row, r.resultRow].forEach(function (row) {
      if (!row) return;
      row.classList.toggle("chosen", on);
      if (on) row.style.setProperty("--c", r.color); else row.style.removeProperty("--c");
    });
    r.buttons.forEach(function (b) { b.setAttribute("aria-pressed", on ? "true" : "false"); });
  }

  function referenceSplits() {
    if (reference === "ideal") return leader;
    var r = reference === "winner" ? winner : byId[reference];
    return r ? r.split : leader;
  }

  function draw() {
    drawBehind();
    drawLost();
  }

  // Time behind the reference at every control, one line per chosen runner; more time behind is
  // lower. A control without a time breaks the line.
  function drawBehind() {
    behindChart.textContent = "";
    if (!chosen.length) return;
    var ref = referenceSplits();
    var series = chosen.map(function (r) {
      return r.split.map(function (s, j) { return s != null && ref[j] != null ? s - ref[j] : null; });
    });
    var values = [0];
    series.forEach(function (v) { v.forEach(function (x) { if (x != null) values.push(x); }); });
    var low = Math.min.apply(null, values), high = Math.max.apply(null, values);
    var step = [10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600].filter(function (s) {
      return (high - low) / s <= 8;
    })[0] || 7200;
    low = Math.floor(low / step) * step;
    high = Math.max(low + step, Math.ceil(high / step) * step);
    var left = 56, top = 12, plot = 220, width = left + legs * 28 + 20;
    var x = function (j) { return left + j * 28; };
    var y = function (v) { return top + (v - low) / (high - low) * plot; };
    behindChart.setAttribute("viewBox", "0 0 " + width + " " + (top + plot + 28));
    behindChart.setAttribute("width", width);
    behindChart.setAttribute("height", top + plot + 28);
    for (var v = low; v <= high; v += step) {
      behindChart.appendChild(make("line", { x1: left, x2: x(legs), y1: y(v), y2: y(v), "class": v === 0 ? "axis" : "grid" }, null, true));
      behindChart.appendChild(make("text", { x: left - 6, y: y(v) + 4, "class": "tick", "text-anchor": "end" }, (v > 0 ? "+" : "") + clock(v), true));
    }
    for (var j = 0; j <= legs; j++) {
      behindChart.appendChild(make("text", { x: x(j), y: top + plot + 20, "class": "leg-label", "text-anchor": "middle" }, controlName(j), true));
    }
    series.forEach(function (points, i) {
      var r = chosen[i], path = "", pen = "M";
      points.forEach(function (v, j) {
        if (v == null) { pen = "M"; return; }
        path += pen + x(j) + " " + y(v).toFixed(1) + " ";
        pen = "L";
      });
      var line = make("path", { d: path.trim(), "class": "runner", stroke: r.color, "data-r": r.id,
                                "data-behind": points.map(function (v) { return v == null ? "-" : v; }).join(" ") }, null, true);
      line.appendChild(make("title", {}, r.name, true));
      behindChart.appendChild(line);
      points.forEach(function (v, j) {
        if (v == null) return;
        var dot = make("circle", { cx: x(j), cy: y(v).toFixed(1), r: 3, fill: r.color }, null, true);
        dot.appendChild(make("title", {}, r.name + ", " + controlName(j) + ": " + (v > 0 ? "+" : "") + clock(v), true));
        behindChart.appendChild(dot);
      });
    });
  }

  // The chosen runners' time lost on each leg, beside the class average and on its scale.
  function drawLost() {
    Array.prototype.forEach.call(lossChart.querySelectorAll(".runner-bar"), function (n) { n.remove(); });
    var scaleTop = Number(lossChart.getAttribute("data-scale-top")) || 60;
    Array.prototype.forEach.call(lossChart.querySelectorAll("g[data-leg]"), function (group) {
      var leg = Number(group.getAttribute("data-leg"));
      var average = group.querySelector("rect.bar");
      var x = Number(average.getAttribute("x"));
      average.setAttribute("width", chosen.length ? 8 : 20);
      var width = 12 / Math.max(1, chosen.length);
      chosen.forEach(function (r, i) {
        var lost = r.lost[leg], h = Math.min(150, 150 * lost / scaleTop);
        var bar = make("rect", { x: x + 8 + i * width, y: 170 - h, width: width, height: h, fill: r.color,
                                 "class": "runner-bar", "data-r": r.id, "data-lost": lost }, null, true);
        bar.appendChild(make("title", {}, r.name + ", " + T.leg + leg + ": " + clock(lost) + T.lostOnLeg, true));
        group.appendChild(bar);
      });
    });
  }

  // Ordering by a leg's lap: runners without a lap go last; the same header again gives the
  // result order back.
  var orderedBy = 0;
  legHeads.forEach(function (th, i) {
    var button = make("button", { type: "button", title: T.sortLeg });
    th.insertBefore(button, th.firstChild);
    button.appendChild(button.nextSibling);
    button.addEventListener("click", function () { orderBy(orderedBy === i + 1 ? 0 : i + 1); });
  });
  function orderBy(leg) {
    orderedBy = leg;
    var order = runners.slice();
    if (leg) {
      order.sort(function (a, b) {
        var p = a.lap[leg], q = b.lap[leg];
        if (p == null || q == null) return (p == null) - (q == null) || a.index - b.index;
        return p - q || a.index - b.index;
      });
    }
    var fragment = doc.createDocumentFragment();
    order.forEach(function (r) { fragment.appendChild(r.row); });
    body.appendChild(fragment);
    legHeads.forEach(function (th, i) {
      if (i + 1 === leg) th.setAttribute("aria-sort", "ascending"); else th.removeAttribute("aria-sort");
    });
  }

  // The split cells show either the split rank or the time behind the leader at that control.
  var view = make("p", { "class": "tools", role: "group" });
  var showRanks = make("button", { type: "button", id: "show-ranks", "aria-pressed": "true" }, T.splitRanks);
  var showBehind = make("button", { type: "button", id: "show-behind", "aria-pressed": "false" }, T.behindLeader);
  view.appendChild(showRanks);
  view.appendChild(showBehind);
  splits.parentNode.parentNode.insertBefore(view, splits.parentNode);
  function showLeader(on) {
    showRanks.setAttribute("aria-pressed", on ? "false" : "true");
    showBehind.setAttribute("aria-pressed", on ? "true" : "false");
    runners.forEach(function (r) {
      for (var j = 1; j <= legs; j++) {
        var rank = r.row.cells[j].firstElementChild.querySelector("small");
        if (!rank || r.split[j] == null || leader[j] == null) continue;
        if (!rank.hasAttribute("data-rank")) rank.setAttribute("data-rank", rank.textContent);
        rank.textContent = on ? "+" + clock(r.split[j] - leader[j]) : rank.getAttribute("data-rank");
        rank.classList.toggle("behind-leader", on);
      }
    });
  }
  showRanks.addEventListener("click", function () { showLeader(false); });
  showBehind.addEventListener("click", function () { showLeader(true); });

  // The address holds the choice: #r-3,r-7.
  function fromAddress() {
    var ids = decodeURIComponent(location.hash.slice(1)).split(",");
    chosen = [];
    ids.forEach(function (id) {
      var r = byId[id];
      if (r && chosen.indexOf(r) < 0) chosen.push(r);
    });
    update(false);
  }
  window.addEventListener("hashchange", fromAddress);
  fromAddress();
  if (chosen.length > 1) compare.scrollIntoView();
})();
]]></xsl:text>
  </xsl:template>
</xsl:stylesheet>
