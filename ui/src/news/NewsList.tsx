import { useState } from 'react';
import { NewsCard } from './NewsCard';
import { errorTextForm, useNewsIndex } from './newsQueries';
import './news.css';

const PAGE = 4;

// The community's news, four cards at a time.
export function NewsList() {
  const news = useNewsIndex();
  const [shown, setShown] = useState(PAGE);
  if (news.isPending) return <p className="news-status">Loading...</p>;
  if (news.isError) return <p className="news-status">An error has occurred: {errorTextForm(news.error)}</p>;
  return (
    <div className="news-list">
      {news.data.slice(0, shown).map((item) => (
        <NewsCard key={item.id} item={item} />
      ))}
      {news.data.length > shown && (
        <button type="button" className="news-list__more" onClick={() => setShown(shown + PAGE)}>
          Load More...
        </button>
      )}
    </div>
  );
}
