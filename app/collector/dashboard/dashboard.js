// The collector's page: reads the report and the activity every few seconds and draws them.
//
// Request bodies, event types and error lines come from whoever sent them: every text from the
// JSON enters the page through textContent (or a data-* attribute), never as markup.

'use strict';

(() => {
  const kRefreshMs = 3000;
  const kRequestTimeoutMs = 10000;
  const kSvg = 'http://www.w3.org/2000/svg';
  const kSeries = ['started', 'completed', 'failed', 'quit'];

  // The app the page shows, from its own address (?app=ID); every app when none.
  const app = new URLSearchParams(window.location.search).get('app') || '';
  const query = app ? '?app=' + encodeURIComponent(app) : '';

  let last = null; // the figures drawn last: {report, activity}

  // ---- Building blocks

  function byId(id) {
    return document.getElementById(id);
  }

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = String(text);
    return node;
  }

  // An SVG element; `attributes` are geometry and class names the page computes itself.
  function svgElement(tag, attributes, text) {
    const node = document.createElementNS(kSvg, tag);
    for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, String(value));
    if (text !== undefined) node.textContent = String(text);
    return node;
  }

  function figure(value, unit) {
    if (value === null || value === undefined) return '–';
    return unit ? value + ' ' + unit : String(value);
  }

  function two(number) {
    return String(number).padStart(2, '0');
  }

  function clock(date) {
    return two(date.getHours()) + ':' + two(date.getMinutes()) + ':' + two(date.getSeconds());
  }

  function day(date) {
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate());
  }

  // Shows `content` when `hasItems`, else the empty section's words.
  function toggle(name, hasItems, emptyWords) {
    const empty = byId(name + '-empty');
    const content = byId(name + '-content') || byId(name + '-chart');
    empty.textContent = emptyWords;
    empty.hidden = hasItems;
    content.hidden = !hasItems;
  }

  function tableBody(id, rows) {
    byId(id).tBodies[0].replaceChildren(...rows);
  }

  // A round top for an axis from 0 to `largest`, with its step: 1, 2 or 5 times a power of ten.
  function scale(largest) {
    if (largest <= 0) return { top: 1, step: 1 };
    const rough = largest / 4;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
    const whole = Math.max(1, step);
    return { top: Math.ceil(largest / whole) * whole, step: whole };
  }

  // The frame of a bar chart: the SVG, the plot's box, and a function from a value to its y.
  function chartFrame(container, groups, groupWidth, largest) {
    const margin = { left: 40, right: 12, top: 14, bottom: 30 };
    const available = Math.max(280, container.clientWidth || 0);
    const plotWidth = Math.max(available - margin.left - margin.right, groups * groupWidth.least);
    const slot = Math.min(plotWidth / Math.max(groups, 1), groupWidth.most);
    const width = margin.left + margin.right + plotWidth;
    const height = 240;
    const bottom = height - margin.bottom;
    const { top, step } = scale(largest);
    const y = (value) => bottom - ((bottom - margin.top) * value) / top;

    const svg = svgElement('svg', {
      width: width,
      height: height,
      viewBox: '0 0 ' + width + ' ' + height,
      role: 'img',
    });
    for (let tick = 0; tick <= top + step / 2; tick += step) {
      const at = Math.round(y(tick)) + 0.5;
      svg.append(
        svgElement('line', { class: tick === 0 ? 'axis-line' : 'grid-line', x1: margin.left, x2: width - margin.right, y1: at, y2: at }),
        svgElement('text', { x: margin.left - 6, y: at + 4, 'text-anchor': 'end' }, Number(tick.toFixed(6)))
      );
    }
    // Groups that do not need the whole width stand in its middle.
    const left = margin.left + Math.max(0, (plotWidth - slot * groups) / 2);
    return { svg, left, slot, bottom, y };
  }

  // ---- Sections

  function drawSummary(report, empty) {
    const stored = report.requests.reduce((sum, endpoint) => sum + endpoint.stored, 0);
    const tiles = [
      ['installs', report.installs],
      ['sessions', report.sessions.count],
      ['median session', figure(report.sessions.median_seconds, 's')],
      ['stored requests', stored],
      ['resends', report.resends.total],
    ];
    const nodes = tiles.map(([label, value]) => {
      const tile = element('div', 'tile');
      tile.append(element('span', 'value', value), element('span', 'label', label));
      return tile;
    });
    if (empty) nodes.push(element('p', 'empty', 'no requests yet'));
    byId('summary').replaceChildren(...nodes);
  }

  function drawFunnel(report, empty) {
    const levels = report.levels;
    toggle('funnel', levels.length > 0, empty ? 'no requests yet' : 'no progression reports yet');
    if (levels.length === 0) return;

    tableBody(
      'funnel',
      levels.map((level) => {
        const row = element('tr');
        row.setAttribute('data-level', String(level.level));
        const name = element('th', '', level.level);
        name.setAttribute('scope', 'row');
        row.append(name);
        for (const series of kSeries) {
          const cell = element('td', 'number', level[series]);
          cell.setAttribute('data-figure', series);
          row.append(cell);
        }
        row.append(
          element('td', 'number', figure(level.median_try_count)),
          element('td', 'number', figure(level.median_duration))
        );
        return row;
      })
    );

    const container = byId('funnel-chart');
    const largest = Math.max(...levels.map((level) => Math.max(...kSeries.map((s) => level[s]))));
    const frame = chartFrame(container, levels.length, { least: 48, most: 260 }, largest);
    const barWidth = Math.max(8, Math.min(24, (frame.slot - 16) / kSeries.length));
    levels.forEach((level, index) => {
      const groupLeft = frame.left + index * frame.slot + (frame.slot - barWidth * kSeries.length) / 2;
      const group = svgElement('g');
      kSeries.forEach((series, position) => {
        const value = level[series];
        const x = Math.round(groupLeft + position * barWidth);
        const top = Math.round(frame.y(value));
        const bar = svgElement('rect', {
          class: 'bar ' + series,
          x: x,
          y: top,
          width: Math.max(1, Math.round(barWidth) - 2),
          height: Math.max(0, frame.bottom - top),
        });
        bar.append(svgElement('title', {}, 'level ' + level.level + ', ' + series + ': ' + value));
        group.append(bar);
        if (value > 0 && barWidth >= 14)
          group.append(svgElement('text', { x: x + (barWidth - 2) / 2, y: top - 3, 'text-anchor': 'middle' }, value));
      });
      group.append(
        svgElement(
          'text',
          { class: 'group-label', x: frame.left + (index + 0.5) * frame.slot, y: frame.bottom + 18, 'text-anchor': 'middle' },
          'level ' + level.level
        )
      );
      frame.svg.append(group);
    });
    container.replaceChildren(frame.svg);
  }

  function bucketLabel(startMs, bucketSeconds) {
    const date = new Date(startMs);
    if (bucketSeconds >= 86400) return day(date).slice(5);
    return two(date.getHours()) + ':' + two(date.getMinutes());
  }

  function widthWords(seconds) {
    if (seconds % 86400 === 0) return seconds / 86400 === 7 ? 'week' : seconds / 86400 === 1 ? 'day' : seconds / 86400 + ' days';
    if (seconds % 3600 === 0) return seconds === 3600 ? 'hour' : seconds / 3600 + ' hours';
    return seconds === 60 ? 'minute' : seconds / 60 + ' minutes';
  }

  function drawSessions(activity, empty) {
    const { bucket_seconds: bucketSeconds, buckets } = activity.sessions_over_time;
    toggle('sessions', buckets.length > 0, empty ? 'no requests yet' : 'no session reports yet');
    byId('sessions-unit').textContent = buckets.length > 0 ? '(sessions per ' + widthWords(bucketSeconds) + ')' : '';
    if (buckets.length === 0) return;

    const container = byId('sessions-chart');
    const largest = Math.max(...buckets.map((bucket) => bucket.sessions));
    const frame = chartFrame(container, buckets.length, { least: 7, most: 90 }, largest);
    // A label every 64 pixels or so.
    const labelEvery = Math.max(1, Math.ceil(64 / frame.slot));
    buckets.forEach((bucket, index) => {
      const x = Math.round(frame.left + index * frame.slot + frame.slot * 0.15);
      const top = Math.round(frame.y(bucket.sessions));
      const bar = svgElement('rect', {
        class: 'bar sessions',
        x: x,
        y: top,
        width: Math.max(2, Math.round(frame.slot * 0.7)),
        height: Math.max(0, frame.bottom - top),
      });
      const start = new Date(bucket.start_ms);
      bar.append(
        svgElement(
          'title',
          {},
          day(start) + ' ' + clock(start) + ': ' + bucket.sessions + (bucket.sessions === 1 ? ' session, ' : ' sessions, ') + bucket.seconds + ' s in all'
        )
      );
      frame.svg.append(bar);
      if (index % labelEvery === 0)
        frame.svg.append(
          svgElement(
            'text',
            { x: frame.left + (index + 0.5) * frame.slot, y: frame.bottom + 18, 'text-anchor': 'middle' },
            bucketLabel(bucket.start_ms, bucketSeconds)
          )
        );
    });
    container.replaceChildren(frame.svg);
  }

  function drawFrameRate(report, empty) {
    const rates = report.frame_rate;
    toggle('frame-rate', rates.length > 0, empty ? 'no requests yet' : 'no frame-rate reports yet');
    tableBody(
      'frame-rate',
      rates.map((rate) => {
        const row = element('tr');
        row.setAttribute('data-level', String(rate.level));
        row.append(
          element('td', '', rate.level),
          element('td', 'number', rate.critical_fps),
          element('td', 'number', figure(rate.lowest_critical_fps)),
          element('td', 'number', rate.low_avg_fps),
          element('td', 'number', figure(rate.lowest_avg_fps))
        );
        return row;
      })
    );
  }

  function drawErrors(report, empty) {
    const errors = report.errors;
    toggle('errors', errors.length > 0, empty ? 'no requests yet' : 'no error reports yet');
    tableBody(
      'errors',
      errors.map((error) => {
        const row = element('tr');
        row.append(element('td', '', error.kind), element('td', 'text', error.text), element('td', 'number', error.count));
        return row;
      })
    );
  }

  function drawNewest(activity) {
    const newest = activity.newest;
    toggle('newest', newest.length > 0, 'no requests yet');
    tableBody(
      'newest',
      newest.map((request) => {
        const row = element('tr');
        row.setAttribute('data-request-id', String(request.id));
        const received = new Date(request.received_ms);
        const time = element('td', 'time', clock(received));
        time.setAttribute('data-day', day(received));
        const endpoint = element('td');
        endpoint.append(element('span', 'endpoint', request.endpoint));
        const body = element('td', 'body-cell');
        body.append(element('pre', 'body', request.body));
        row.append(time, endpoint, element('td', '', request.app_id), element('td', 'number', request.resends), body);
        return row;
      })
    );
  }

  function draw() {
    if (!last) return;
    const { report, activity } = last;
    const empty = report.requests.every((endpoint) => endpoint.stored === 0);
    drawSummary(report, empty);
    drawFunnel(report, empty);
    drawSessions(activity, empty);
    drawFrameRate(report, empty);
    drawErrors(report, empty);
    drawNewest(activity);
  }

  // ---- Refreshing

  function showStatus(words, problem) {
    const status = byId('status');
    status.textContent = words;
    status.classList.toggle('problem', problem);
  }

  async function read(path) {
    const options = { cache: 'no-store' };
    if (window.AbortSignal && AbortSignal.timeout) options.signal = AbortSignal.timeout(kRequestTimeoutMs);
    const response = await fetch(path + query, options);
    if (!response.ok) {
      const reason = (await response.text()).trim();
      throw new Error('HTTP ' + response.status + (reason ? ': ' + reason : ''));
    }
    return response.json();
  }

  async function refresh() {
    try {
      const [report, activity] = await Promise.all([read('api/report.json'), read('api/activity.json')]);
      last = { report, activity };
      draw();
      showStatus('updated ' + clock(new Date()), false);
    } catch (failure) {
      // The last figures stay on the page.
      showStatus('cannot reach the collector (' + (failure && failure.message ? failure.message : String(failure)) + ')', true);
    }
    window.setTimeout(refresh, kRefreshMs);
  }

  let redraw = 0;
  window.addEventListener('resize', () => {
    window.cancelAnimationFrame(redraw);
    redraw = window.requestAnimationFrame(draw);
  });

  byId('scope').textContent = app ? 'app ' + app : 'every app';
  refresh();
})();
